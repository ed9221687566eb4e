/*
 * Puts the profile files behind a scene component: it turns file records into Jugador objects and
 * back, and keeps the last name list and the last profile loaded or handed in for saving. File
 * work goes through Files(), which settles the directory on first use, so callers need not wait
 * for Awake. The two array conversions work on memory alone and touch neither the files nor the
 * kept profile.
 */
#include "persistence/AccesoFicheros.hpp"

#include "persistence/NrbfReader.hpp"
#include "persistence/NrbfWriter.hpp"
#include "platform/App.hpp"
#include "platform/Engine.hpp"

#include <filesystem>

namespace lb {

void AccesoFicheros::Awake() {
    Engine::Current().scenes().DontDestroyOnLoad(gameObject());
    Files();
}

ProfileFiles& AccesoFicheros::Files() {
    if (!files_) {
        std::string dir = Engine::Current().app().dataDir();
        // An unset data directory must not turn "/" + name into a path at the file-system root.
        if (dir.empty()) {
            dir = App::DefaultDataDir();
            std::error_code ec;
            // The error-code form reports a file-system error through ec instead of throwing.
            std::filesystem::create_directories(dir, ec);
        }
        files_.emplace(std::move(dir));
    }
    return *files_;
}

const std::string& AccesoFicheros::dirInfo() { return Files().dir(); }

std::vector<std::string>& AccesoFicheros::LlenarNomFicheros(std::int32_t minLetrasNom, std::int32_t logMaxNombre,
                                                            const std::string& reg) {
    (void)Files().ListNames(minLetrasNom, logMaxNombre, reg, nombres_);
    // The list is shared, so a reference from an earlier call shows the newest names.
    return nombres_;
}

std::optional<Jugador> AccesoFicheros::CargarPartida(const std::string& nomJugador) {
    // FromRecord leaves the current player name alone, so it is set here.
    Jugador::sta_namePlayer = nomJugador;
    std::optional<ProfileRecord> record = Files().Load(nomJugador);
    if (!record) return std::nullopt;
    jugador_ = Jugador::FromRecord(std::move(*record));
    return jugador_;
}

ProfileFileResult AccesoFicheros::GuardarPartida(const std::string& nomJugador, std::int32_t level,
                                                 std::int32_t puntos, std::int32_t items, std::int32_t enemigos,
                                                 std::vector<std::int32_t> itemsCompleted) {
    // The name is tested before the Jugador constructor runs, because that constructor changes the
    // current player name.
    if (std::string problem = ProfileFiles::NameProblem(nomJugador); !problem.empty())
        return ProfileFileResult::Failure("cannot save the profile: " + problem);
    jugador_ = Jugador(nomJugador, level, puntos, items, enemigos, std::move(itemsCompleted));
    return Files().Save(jugador_->record());
}

ProfileFileResult AccesoFicheros::BorrarPartida(const std::string& nomJugador) { return Files().Remove(nomJugador); }

std::optional<std::vector<std::uint8_t>>
AccesoFicheros::ObjectToByteArray(const std::optional<JugadorArray>& jugadores) const {
    if (!jugadores) return std::nullopt;
    std::vector<std::optional<ProfileRecord>> records;
    records.reserve(jugadores->size());
    for (const auto& j : *jugadores) {
        // Null entries become empty records, so positions are kept: {A, null, B} gives three
        // records.
        if (j)
            records.emplace_back(j->record());
        else
            records.emplace_back();
    }
    return NrbfWriter::WriteProfileArray(records);
}

JugadorArrayRead AccesoFicheros::ByteArrayToObject(const std::vector<std::uint8_t>& arrBytes) const {
    JugadorArrayRead out;
    std::optional<ProfileArray> read = NrbfReader::ReadProfileArray(arrBytes);
    if (!read) return out;
    out.readable = true;
    // A null array is readable but leaves jugadores empty. An array of length 0 goes on and gets
    // an empty list instead.
    if (read->isNull) return out;
    JugadorArray& list = out.jugadores.emplace();
    list.reserve(read->entries.size());
    for (auto& e : read->entries) {
        if (e)
            list.emplace_back(Jugador::FromRecord(std::move(*e)));
        else
            list.emplace_back();
    }
    return out;
}

} // namespace lb
