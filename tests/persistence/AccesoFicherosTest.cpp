/*
 * Tests AccesoFicheros on a real directory: saving, loading, listing and deleting player files,
 * and turning arrays of players into bytes and back. The fixture builds an engine whose data
 * directory is a new folder and hangs the component on an object. Checks go past the return values
 * to file bytes, directory listings and two pieces of state that can differ: the static
 * Jugador::sta_namePlayer and the last profile held by the component. Expected bytes come from
 * stored fixtures or from NrbfWriter.
 */
#include "persistence/AccesoFicheros.hpp"
#include "persistence/NrbfWriter.hpp"
#include "platform/App.hpp"
#include "app/RegisterAllComponents.hpp"
#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Scene.hpp"
#include "platform/AtomicFile.hpp"
#include "PersistenceTestSupport.hpp"

using namespace lb;
using namespace lb::testing;

namespace {

constexpr const char* kMenuPattern = "^[0-9a-zA-ZñÑáéíóúÁÉÍÓÚ]{3,10}$";

// data is a folder inside tmp rather than tmp itself, so a test can put a file beside it and see
// whether a name reaches outside. tmp has to be declared first, because data is initialised from
// its path.
struct PersistenceAccesoFicheros : ::testing::Test {
    TempDir tmp;
    std::filesystem::path data = tmp.path() / "data";
    Engine engine;
    AccesoFicheros* acceso = nullptr;

    void SetUp() override {
        std::filesystem::create_directory(data);
        engine.app().SetDataDir(data.string());
        Scene& scene = engine.scenes().NewEmptyScene("Menu", 0);
        acceso = scene.CreateObject("AccesoFicheros")->AddComponent<AccesoFicheros>();
    }
    Bytes FileOf(const std::string& name) const { return ReadBytes(data / (name + ".dat")); }
    // A set, because directory iteration has no fixed order. Names keep their extension, so
    // leftovers such as temporary files show up too.
    std::set<std::string> DataFiles() const {
        std::set<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(data)) out.insert(e.path().filename().string());
        return out;
    }
};

TEST_F(PersistenceAccesoFicheros, RegisteredAndKeptAcrossScenesWithTheDataDirectory) {
    RegisterAllComponents();
    const auto made = ComponentRegistry::Instance().Create("AccesoFicheros");
    ASSERT_TRUE(made);
    EXPECT_EQ(made->TypeName(), "AccesoFicheros");

    // The object was created in the Menu scene and must have moved to the persistent one, or the
    // acceso pointer would not outlive the scene change below.
    EXPECT_EQ(&acceso->gameObject().scene(), &engine.scenes().persistentScene());
    EXPECT_EQ(acceso->dirInfo(), engine.app().dataDir());
    // Still there after another scene replaced the menu.
    engine.scenes().NewEmptyScene("Nivel_1", 1);
    EXPECT_EQ(acceso->LlenarNomFicheros(3, 10, kMenuPattern).size(), 0u);
}

TEST_F(PersistenceAccesoFicheros, NewProfileIsSavedAsTheRuntimeWouldAndBecomesCurrent) {
    Jugador::sta_namePlayer.reset();
    const ProfileFileResult r = acceso->GuardarPartida("Ana", 1, 0, 0, 0, {});
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(FileOf("Ana"), Fixture("Ana.dat"));
    EXPECT_EQ(Jugador::sta_namePlayer, "Ana");
    ASSERT_TRUE(acceso->jugador());
    EXPECT_EQ(acceso->jugador()->Name(), "Ana");
    // Nothing but the profile is left in the directory.
    EXPECT_EQ(DataFiles(), (std::set<std::string>{"Ana.dat"}));
}

TEST_F(PersistenceAccesoFicheros, InteropProfilesLoadAndSaveBackToTheSameBytes) {
    const struct {
        const char* file;
        const char* player;
        const char* canonical; // what the game itself writes for those values
    } cases[] = {
        {"Ana.dat", "Ana", "Ana.dat"},
        {"Ñandú10.dat", "Ñandú10", "Ñandú10.dat"},
        {"Ana-ids-7-9-11.dat", "Ana", "Ana.dat"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Written under the player's name, since loading looks for that name plus .dat; the
        // fixture with other object ids therefore also goes to Ana.dat.
        WriteBytes(data / (std::string(c.player) + ".dat"), Fixture(c.file));
        const auto j = acceso->CargarPartida(c.player);
        ASSERT_TRUE(j);
        ASSERT_TRUE(acceso->GuardarPartida(j->Name(), j->Level(), j->Score(), j->Items(), j->Enemies(),
                                           j->ItemsCompleted()));
        // The ids of the loaded file are not carried over: Ana-ids-7-9-11.dat comes back as the
        // bytes of Ana.dat.
        EXPECT_EQ(FileOf(c.player), Fixture(c.canonical));
    }
}

TEST_F(PersistenceAccesoFicheros, FailedLoadsStillSetTheCurrentNameAndKeepTheLastProfile) {
    // A good load first, so there is a profile to keep. After the loop's last case the current
    // name is Lista while jugador() is still Ana.
    WriteBytes(data / "Ana.dat", Fixture("Ana.dat"));
    ASSERT_TRUE(acceso->CargarPartida("Ana"));
    const struct {
        const char* player;
        const char* fixture; // content of its file, or none
    } cases[] = {{"Nadie", nullptr}, {"Jugadora", "Jugadora.dat"}, {"Corto", "Ana-trunc200.dat"}, {"Lista", "array.bin"}};
    for (const auto& c : cases) {
        if (c.fixture) WriteBytes(data / (std::string(c.player) + ".dat"), Fixture(c.fixture));
        EXPECT_FALSE(acceso->CargarPartida(c.player)) << c.player;
        EXPECT_EQ(Jugador::sta_namePlayer, c.player);
        ASSERT_TRUE(acceso->jugador());
        EXPECT_EQ(acceso->jugador()->Name(), "Ana");
    }
}

TEST_F(PersistenceAccesoFicheros, OverwritingWithAShorterArrayLeavesNoOldBytes) {
    ASSERT_TRUE(acceso->GuardarPartida("Ana", 6, 500, 40, 9, {0, 1, 2, 3, 4}));
    EXPECT_EQ(FileOf("Ana").size(), 334u);
    ASSERT_TRUE(acceso->GuardarPartida("Ana", 7, 510, 41, 9, {2}));
    // The first file is 314 bytes plus 4 for each of five ids, the second 318. The reader accepts
    // bytes after the end record, so loading alone would not show 16 stale ones; the whole file is
    // compared.
    EXPECT_EQ(FileOf("Ana"), NrbfWriter::WriteProfile({"Ana", 7, 510, 41, 9, {2}}));
    const auto j = acceso->CargarPartida("Ana");
    ASSERT_TRUE(j);
    EXPECT_EQ(j->ItemsCompleted(), std::vector<std::int32_t>{2});
}

TEST_F(PersistenceAccesoFicheros, DeletingRemovesOnlyThatProfileAndAMissingOneIsNoError) {
    ASSERT_TRUE(acceso->GuardarPartida("Ana", 1, 0, 0, 0, {}));
    ASSERT_TRUE(acceso->GuardarPartida("Luis", 2, 0, 0, 0, {}));
    const ProfileFileResult missing = acceso->BorrarPartida("Nadie");
    EXPECT_TRUE(missing) << missing.error;
    EXPECT_EQ(DataFiles(), (std::set<std::string>{"Ana.dat", "Luis.dat"}));
    EXPECT_TRUE(acceso->BorrarPartida("Ana"));
    EXPECT_EQ(DataFiles(), (std::set<std::string>{"Luis.dat"}));
}

TEST_F(PersistenceAccesoFicheros, ListingReturnsTheSameListRefilled) {
    // An empty file is enough: listing goes by file name and does not need a readable profile.
    WriteBytes(data / "Ana.dat", {});
    std::vector<std::string>& first = acceso->LlenarNomFicheros(3, 10, kMenuPattern);
    EXPECT_EQ(first, std::vector<std::string>{"Ana"});
    std::filesystem::remove(data / "Ana.dat");
    WriteBytes(data / "Luis.dat", {});
    std::vector<std::string>& second = acceso->LlenarNomFicheros(3, 10, kMenuPattern);
    // The caller gets a reference to one list that the next call refills, so first changes under
    // its holder; copy it to keep the old names.
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(first, std::vector<std::string>{"Luis"});
}

TEST_F(PersistenceAccesoFicheros, SaveInterruptedBeforeTheRenameKeepsTheOldProfile) {
    ASSERT_TRUE(acceso->GuardarPartida("Ana", 3, 100, 10, 2, {1}));
    // The switch is global, so it is turned off in a destructor; left on, it would break the saves
    // of later tests.
    struct CrashGuard {
        CrashGuard() { SetAtomicWriteCrashBeforeRename(true); }
        ~CrashGuard() { SetAtomicWriteCrashBeforeRename(false); }
    };
    {
        CrashGuard crash;
        const ProfileFileResult r = acceso->GuardarPartida("Ana", 4, 200, 20, 4, {1, 2});
        EXPECT_FALSE(r);
        EXPECT_FALSE(r.error.empty());
    }
    const auto j = acceso->CargarPartida("Ana");
    ASSERT_TRUE(j);
    EXPECT_EQ(Shown(j->record()), "Ana|3|100|10|2|1");
    // The half-done temporary file is never offered as a player.
    EXPECT_EQ(acceso->LlenarNomFicheros(3, 10, kMenuPattern), std::vector<std::string>{"Ana"});
}

TEST_F(PersistenceAccesoFicheros, UnsafeNamesAreRefusedByEveryOperation) {
    // A readable profile just outside the data directory, which "../Fuera" would reach.
    const Bytes outside = Fixture("Ana.dat");
    WriteBytes(tmp.path() / "Fuera.dat", outside);
    ASSERT_TRUE(acceso->GuardarPartida("Ana", 2, 0, 0, 0, {}));
    Jugador::sta_namePlayer = "Ana";

    // Path parts and separators, control characters up to the two-byte U+0085, and bytes that are
    // not UTF-8. The explicit length 4 keeps the embedded null, which would otherwise end the
    // string at An.
    const std::string names[] = {
        "../Fuera", "..", "a/b", "/tmp/x", "a\\b", std::string("An\0a", 4), "Ana\n", "\tAna", "An\x7f", "An\xc2\x85",
        "\xff\xfe",
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(::testing::PrintToString(name));
        EXPECT_FALSE(acceso->CargarPartida(name));
        const ProfileFileResult saved = acceso->GuardarPartida(name, 9, 9, 9, 9, {9});
        EXPECT_FALSE(saved);
        EXPECT_FALSE(saved.error.empty());
        EXPECT_EQ(acceso->jugador()->Level(), 2) << "a refused save changes nothing";
        EXPECT_FALSE(acceso->BorrarPartida(name));
        EXPECT_EQ(ReadBytes(tmp.path() / "Fuera.dat"), outside);
        EXPECT_EQ(DataFiles(), (std::set<std::string>{"Ana.dat"}));
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tmp.path()), {}), 2) << "data/ and Fuera.dat only";
}

TEST_F(PersistenceAccesoFicheros, ArrayFormRoundTripsWithoutTouchingTheCurrentName) {
    // No array gives no bytes, which is different from an array with null entries, as withNulls
    // below.
    EXPECT_FALSE(acceso->ObjectToByteArray(std::nullopt));

    Jugador::sta_namePlayer = "Actual";
    const Bytes file = Fixture("array.bin");
    const JugadorArrayRead read = acceso->ByteArrayToObject(file);
    ASSERT_TRUE(read.readable);
    ASSERT_TRUE(read.jugadores);
    ASSERT_EQ(read.jugadores->size(), 2u);
    EXPECT_EQ(Shown((*read.jugadores)[0]->record()), "Ana|1|0|0|0|");
    EXPECT_EQ(Shown((*read.jugadores)[1]->record()), "Ñandú10|7|123|45|6|0,2,5");
    EXPECT_EQ(Jugador::sta_namePlayer, "Actual") << "loaded records do not run the constructor";
    EXPECT_EQ(acceso->ObjectToByteArray(read.jugadores), file);

    JugadorArray withNulls = {std::nullopt, Jugador("Eva", 2, 1, 1, 1, {1}), std::nullopt};
    const auto bytes = acceso->ObjectToByteArray(withNulls);
    ASSERT_TRUE(bytes);
    const JugadorArray expected = withNulls;
    EXPECT_EQ(acceso->ByteArrayToObject(*bytes).jugadores, expected);

    EXPECT_FALSE(acceso->ByteArrayToObject(Fixture("Ana.dat")).readable);
    // Root id 0 stands for a null root: the stream is readable but holds no array, while the
    // one-profile file above is not readable as an array at all.
    const JugadorArrayRead nullRoot = acceso->ByteArrayToObject(StreamBuilder().Header(0).End().bytes);
    EXPECT_TRUE(nullRoot.readable);
    EXPECT_FALSE(nullRoot.jugadores);
}

} // namespace
