/*
 * Maps each assist to an integer preference in which any value but 0 means on; with no current
 * engine, reads give off and writes do nothing.
 */
#include "level/Asistencias.hpp"

#include "platform/App.hpp"
#include "platform/Engine.hpp"

namespace lb {

namespace {
bool Get(const char* key) { return Engine::HasCurrent() && Engine::Current().app().prefs().GetInt(key, 0) != 0; }
void Set(const char* key, bool on) {
    if (Engine::HasCurrent()) Engine::Current().app().prefs().SetInt(key, on ? 1 : 0);
}
} // namespace

bool Asistencias::BateriaLenta() { return Get(kPrefBateriaLenta); }
bool Asistencias::SinDanio() { return Get(kPrefSinDanio); }
void Asistencias::SetBateriaLenta(bool on) { Set(kPrefBateriaLenta, on); }
void Asistencias::SetSinDanio(bool on) { Set(kPrefSinDanio, on); }

} // namespace lb
