#pragma once
// Lists, loads, saves and deletes the player profile files of the persistent data
// directory. Lives on the "AccesoFicheros" object of the main menu, which survives scene
// loads, so every menu and screen finds it by name.
//
// Failures: loading returns nothing. Saving and deleting return a ProfileFileResult whose
// error text the caller shows; nothing is thrown.
#include "persistence/Jugador.hpp"
#include "persistence/ProfileFiles.hpp"
#include "platform/Behaviour.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lb {

// What ByteArrayToObject read: `readable` is false for bytes that are not a stream of an
// array of profiles; a readable stream with a null root leaves `jugadores` empty.
struct JugadorArrayRead {
    bool readable = false;
    std::optional<JugadorArray> jugadores;
};

class AccesoFicheros : public Behaviour {
public:
    static constexpr std::string_view extension = ProfileFiles::kExtension;

    std::string_view TypeName() const override { return "AccesoFicheros"; }
    void Load(Fields&) override {}

    // Marks the object to survive scene loads and fixes the data directory.
    void Awake() override;

    // Clears and refills `nombres` with the players whose files pass the filter, in
    // directory-listing order. The same list every call.
    std::vector<std::string>& LlenarNomFicheros(std::int32_t minLetrasNom, std::int32_t logMaxNombre,
                                                const std::string& reg);
    // Always makes nomJugador the current player name, even when loading fails. On failure
    // returns nothing and `jugador` keeps its previous value.
    std::optional<Jugador> CargarPartida(const std::string& nomJugador);
    // Rewrites the whole profile file. A refused name changes nothing; otherwise the new
    // profile becomes `jugador` and the current player even when the write then fails.
    ProfileFileResult GuardarPartida(const std::string& nomJugador, std::int32_t level, std::int32_t puntos,
                                     std::int32_t items, std::int32_t enemigos, std::vector<std::int32_t> itemsCompleted);
    // Deletes the profile file if there is one.
    ProfileFileResult BorrarPartida(const std::string& nomJugador);

    // A whole array of profiles as one stream in memory; nothing for a null array.
    std::optional<std::vector<std::uint8_t>> ObjectToByteArray(const std::optional<JugadorArray>& jugadores) const;
    JugadorArrayRead ByteArrayToObject(const std::vector<std::uint8_t>& arrBytes) const;

    const std::string& dirInfo();
    const std::vector<std::string>& nombres() const { return nombres_; }
    const std::optional<Jugador>& jugador() const { return jugador_; }

private:
    ProfileFiles& Files();

    // Resolved on Awake, or on first use if a caller gets here first. The serializer keeps
    // no state, so nothing needs to wait for the first frame before loads and saves work.
    std::optional<ProfileFiles> files_;
    std::vector<std::string> nombres_;
    std::optional<Jugador> jugador_;
};

} // namespace lb
