// The main menu: the new-game name rules with their exact messages in both languages, the
// tutorial question, a profile that cannot be read back, the scores buttons signed in and
// out, typing with the keyboard, and quit.
#include "MenuRun.hpp"

#include "menus/MenuPrincipal.hpp"
#include "menus/TecladoPantalla.hpp"
#include "persistence/Jugador.hpp"
#include "platform/Log.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/InputField.hpp"
#include "services/ServicesView.hpp"

#include <cstdlib>
#include <fstream>

using namespace lb;
using lbtest::MenuRun;
namespace fs = std::filesystem;

namespace {

constexpr const char* kForm = "CanvasMenu/CanvasNuevaPartida";
constexpr const char* kMessage = "CanvasMenu/CanvasNuevaPartida/TxtErrorValidar";

// Opens the form, types the name into the field and accepts it with the button.
std::string Submit(MenuRun& run, const std::string& name) {
    // If the menu's button cannot be clicked, a form that is already open is enough to go on.
    EXPECT_TRUE(run.Click("CanvasMenu/PanelPrincipal/BtnNueva") || run.Object(kForm));
    run.Frames(1);
    auto* field = run.Component<InputField>(std::string(kForm) + "/TxtNombre");
    EXPECT_NE(field, nullptr);
    // EXPECT_NE records the failure but does not stop, so this return prevents a null dereference
    // on the next line.
    if (!field) return {};
    field->SetText(name);
    EXPECT_TRUE(run.Click(std::string(kForm) + "/BtnAceptarNombre"));
    // An empty result means the form has closed and the name was accepted; a refused name leaves
    // the form open and its message is returned. Callers rely on this to know that the profile has
    // been made.
    return run.Object(kForm) ? run.TextOf(kMessage) : std::string();
}

TEST(MenuPrincipal, NamesFollowTheRulesInOrderWithTheirMessagesInBothLanguages) {
    // Each refused name breaks the rule under test while passing those checked before it.
    // "Alejandro12" has 11 characters, one too many. "Ana Pérez" has 9, counted as characters and
    // not bytes, so it gets past the length and is refused for its space. "Zoë" is long enough but
    // ë is not an accepted letter, whereas the Ñ and Ú of "ÑANDÚ" are.
    struct Case {
        const char* name;
        const char* es;
        const char* en; // empty: the profile is made and the tutorial question shows
    } cases[] = {
        {"", "¡Rellene el campo nombre!", "Fill in the name field!"},
        {"Ana", "¡Ya existe el nombre: Ana , introduce uno diferente!",
         "The name Ana, already exists, enter a different one!"},
        {"Al", "¡La longitud del nombre debe de estar entre 3 y 10 caracteres!",
         "The length of the name must be between 3 and 10 characters!"},
        {"Alejandro12", "¡La longitud del nombre debe de estar entre 3 y 10 caracteres!",
         "The length of the name must be between 3 and 10 characters!"},
        {"Ana Pérez", "¡El nombre del jugador solo permite letras y números, sin espacios!",
         "The player's name only allows letters and numbers, without spaces!"},
        {"Zoë", "¡El nombre del jugador solo permite letras y números, sin espacios!",
         "The player's name only allows letters and numbers, without spaces!"},
        {"ana", "", ""}, // duplicates are case-sensitive
        {"ÑANDÚ", "", ""},
    };
    for (const char* lang : {"es", "en"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(lang) + " \"" + c.name + "\"");
            MenuRun run(lang);
            // Ana is saved before every case: she is the duplicate to be refused, and her level 4
            // shows afterwards whether her file was touched.
            ASSERT_TRUE(run.Saved("Ana", 4));
            ASSERT_TRUE(run.Load());
            Log::StartCapture();
            const std::string message = Submit(run, c.name);
            Log::StopCapture();
            EXPECT_EQ(message, std::string(lang) == "es" ? c.es : c.en);
            EXPECT_EQ(Jugador::sta_namePlayer, std::optional<std::string>(c.name)); // even when refused
            // An empty expected message marks an accepted name, and the checks below turn on it:
            // question shown or form kept, two profile files or one.
            const bool made = std::string(c.es).empty();
            EXPECT_EQ(run.Object("CanvasMenu/CanvasTutorial") != nullptr, made);
            EXPECT_EQ(run.Object(kForm) != nullptr, !made);
            int files = 0;
            // The comparison adds 1 for each .dat file. For "ana" to give two files beside "Ana",
            // the file system has to tell capitals from small letters.
            for (const auto& f : fs::directory_iterator(run.dataDir())) files += f.path().extension() == ".dat";
            EXPECT_EQ(files, made ? 2 : 1); // a refused name writes nothing
            if (made) {
                // Reading the profile back through ProfileFiles checks the stored file itself,
                // which must hold a new player: level 1, no points and no completed items.
                const auto profile = ProfileFiles(run.dataDir().string()).Load(c.name);
                ASSERT_TRUE(profile);
                EXPECT_EQ(profile->level, 1);
                EXPECT_EQ(profile->score, 0);
                EXPECT_TRUE(profile->itemsCompleted.empty());
            }
            EXPECT_EQ(ProfileFiles(run.dataDir().string()).Load("Ana")->level, 4); // never overwritten
        }
    }
}

TEST(MenuPrincipal, TheTutorialAnswerSiInAnyCaseLoadsTheTutorialAnythingElseLevelOne) {
    // Only the two plain letters, in any mix of capitals, mean yes. "SÍ" with its accent, a lone
    // "S" and an empty answer all lead to level 1.
    const std::pair<const char*, bool> answers[] = {{"SI", true}, {"si", true}, {"Si", true}, {"sI", true},
                                                    {"NO", false}, {"", false}, {"SÍ", false}, {"S", false}};
    for (const auto& [answer, tutorial] : answers) {
        SCOPED_TRACE(answer);
        MenuRun run;
        ASSERT_TRUE(run.Load());
        EXPECT_EQ(Submit(run, "Luis"), "");
        auto* menu = run.Component<MenuPrincipal>("CanvasMenu");
        ASSERT_NE(menu, nullptr);
        // The answer is passed straight to the method, as the buttons could not supply texts such
        // as "sI" or "S"; the next test covers the wiring of a button.
        menu->Btn_jugarNueva(answer);
        EXPECT_TRUE(run.Component<Canvas>("ObjLoading/CanvasLoading")->enabled()); // shown until the load
        run.Frames(1);
        // The tutorial is the last scene of the build, so its index is the count minus one; level
        // 1 is index 1, after the menu.
        EXPECT_EQ(run.sceneIndex(), tutorial ? run.engine.scenes().sceneCountInBuildSettings() - 1 : 1);
    }
}

TEST(MenuPrincipal, TheAnswerButtonsAreWiredToTheirAnswers) {
    MenuRun run;
    ASSERT_TRUE(run.Load());
    EXPECT_EQ(Submit(run, "Luis"), "");
    // Here the answer comes from the scene's own button, so a broken link between button and
    // method shows up.
    ASSERT_TRUE(run.Click("CanvasMenu/CanvasTutorial/BtnNo"));
    run.Frames(1);
    EXPECT_EQ(run.sceneIndex(), 1);
}

TEST(MenuPrincipal, AProfileThatCannotBeReadBackKeepsTheFormWithTheFileError) {
    for (const char* lang : {"es", "en"}) {
        MenuRun run(lang);
        ASSERT_TRUE(run.Load());
        // The empty result confirms that Luis's profile was written, so the line below replaces a
        // file that was good.
        EXPECT_EQ(Submit(run, "Luis"), "");
        // The file is spoilt between the answer and the question.
        std::ofstream(run.dataDir() / "Luis.dat", std::ios::trunc) << "not a profile";
        Log::StartCapture();
        // Answering reads the profile again before any level is loaded. The failed read brings the
        // form back in place of the question, and the scene stays the menu.
        ASSERT_TRUE(run.Click("CanvasMenu/CanvasTutorial/BtnNo"));
        const auto lines = Log::StopCapture();
        run.Frames(1);
        EXPECT_EQ(run.sceneIndex(), 0);
        EXPECT_FALSE(run.Object("CanvasMenu/CanvasTutorial"));
        ASSERT_TRUE(run.Object(kForm));
        const std::string message = run.TextOf(kMessage);
        // rfind with position 0 tests only the start of the message; what follows the line break
        // is left open and is printed if the check fails.
        EXPECT_EQ(message.rfind(std::string(lang) == "es" ? "¡Error guardando fichero!, \n" : "Error saving file!, \n", 0),
                  0u)
            << message;
        EXPECT_FALSE(run.Component<Canvas>("ObjLoading/CanvasLoading")->enabled());
        // The whole captured log is compared, so one failed read must write exactly this line and
        // nothing else.
        EXPECT_EQ(lines, std::vector<std::string>{"New game: the profile \"Luis\" cannot be read back"});
    }
}

TEST(MenuPrincipal, TypingWithTheKeyboardAndReturnAcceptsTheName) {
    MenuRun run;
    ASSERT_TRUE(run.Load());
    ASSERT_TRUE(run.Click("CanvasMenu/PanelPrincipal/BtnNueva"));
    run.Frames(1);
    Input& in = run.engine.input();
    // The text goes through the input queue, as typed keys do, and not through SetText. Backspace
    // then takes off the "1" and "x" is added: "Ñandú1" becomes "Ñandú" and then "Ñandúx".
    in.QueueText("Ñandú1");
    run.Frames(1);
    // The press and the release are queued in different frames, so the key is held for one whole
    // frame.
    in.QueueKey(Key::Backspace, true);
    run.Frames(1);
    in.QueueKey(Key::Backspace, false);
    in.QueueText("x");
    run.Frames(1);
    EXPECT_EQ(run.Component<InputField>(std::string(kForm) + "/TxtNombre")->text(), "Ñandúx");
    // Return must do what the accept button does: the profile is written and the tutorial question
    // appears.
    in.QueueKey(Key::Return, true);
    run.Frames(1);
    in.QueueKey(Key::Return, false);
    run.Frames(1);
    EXPECT_TRUE(ProfileFiles(run.dataDir().string()).Load("Ñandúx"));
    EXPECT_TRUE(run.Object("CanvasMenu/CanvasTutorial"));
}

TEST(MenuPrincipal, TheLetterPadTypesACapitalThenSmallLettersAndAccepts) {
    MenuRun run;
    ASSERT_TRUE(run.Load());
    ASSERT_TRUE(run.Click("CanvasMenu/PanelPrincipal/BtnNueva"));
    run.Frames(1);
    // The pad is a component of the form's own object, not of the name field.
    auto* pad = run.Component<TecladoPantalla>(kForm);
    ASSERT_NE(pad, nullptr);
    EXPECT_FALSE(pad->abierto()); // a mouse and a keyboard: no pad until asked for
    // A finger on the field opens it where the platform brings up no keyboard of its own.
    run.engine.input().QueuePointer({PointerPhase::Press, {640, 310}, 1});
    run.engine.input().QueuePointer({PointerPhase::Release, {640, 310}, 1});
    run.Frames(1);
    EXPECT_TRUE(pad->abierto());
    // The pad gives capitals, but only the first letter keeps its size: Ñ, A, N, D, Ú, X makes
    // "Ñandúx". The erase key removes the x and the digit follows, which leaves "Ñandú1".
    for (const char* k : {"\u00d1", "A", "N", "D", "\u00da", "X", "\u232b", "1"}) pad->Pulsar(k);
    EXPECT_EQ(run.Component<InputField>(std::string(kForm) + "/TxtNombre")->text(), "\u00d1and\u00fa1");
    // The tick accepts the name at once, so the profile can be read back without running a frame.
    pad->Pulsar("\u2714");
    EXPECT_TRUE(ProfileFiles(run.dataDir().string()).Load("\u00d1and\u00fa1"));
    EXPECT_TRUE(run.Object("CanvasMenu/CanvasTutorial"));
    ASSERT_TRUE(run.Click("CanvasMenu/CanvasTutorial/BtnNo"));
}

TEST(MenuPrincipal, ScoresButtonsShowTheNotSignedInMessageOrOpenTheViews) {
    struct Case {
        const char* lang;
        bool signedOut;
        const char* message;
    } cases[] = {
        {"es", true, "No ha iniciado sesión en Google Play Services."},
        {"en", true, "You are not signed in to Google Play Services."},
        {"es", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + (c.signedOut ? " signed out" : " signed in"));
        // The variable is set before the run is built, so the services find it when they start.
        if (c.signedOut) ::setenv("LASTBAR_SERVICES", "off", 1);
        MenuRun run(c.lang);
        Log::StartCapture();
        ASSERT_TRUE(run.Load());
        ASSERT_TRUE(run.Click("CanvasMenu/PanelPrincipal/BtnPuntuaciones"));
        run.Frames(1);
        ASSERT_TRUE(run.Click("CanvasMenu/CanvasPuntuaciones/BtnLogros"));
        // The signed-in case expects an empty label, so the same check covers both outcomes.
        EXPECT_EQ(run.TextOf("CanvasMenu/CanvasPuntuaciones/TxtErrorLoggin"), c.message);
        EXPECT_EQ(ServicesView::Find() != nullptr, !c.signedOut);
        // The achievements view is closed and a frame is run before the other button is clicked;
        // left open, it could be taken for the leaderboard in the second check.
        if (ServicesView* v = ServicesView::Find()) v->Close();
        run.Frames(1);
        ASSERT_TRUE(run.Click("CanvasMenu/CanvasPuntuaciones/BtnMarcadores"));
        EXPECT_EQ(run.TextOf("CanvasMenu/CanvasPuntuaciones/TxtErrorLoggin"), c.message);
        EXPECT_EQ(ServicesView::Find() != nullptr, !c.signedOut);
        if (ServicesView* v = ServicesView::Find()) {
            // Both buttons open a ServicesView, so its existence alone would not show that this
            // one opened the leaderboard.
            EXPECT_TRUE(v->isLeaderboard());
        }
        Log::StopCapture();
        ::unsetenv("LASTBAR_SERVICES");
    }
}

TEST(MenuPrincipal, ExitAsksTheApplicationToQuit) {
    MenuRun run;
    ASSERT_TRUE(run.Load());
    EXPECT_FALSE(run.engine.app().quitRequested());
    ASSERT_TRUE(run.Click("CanvasMenu/PanelPrincipal/BtnSalir"));
    // Leaving is only a request flag on the application, so it can be read right after the click
    // while the test goes on running.
    EXPECT_TRUE(run.engine.app().quitRequested());
}

} // namespace
