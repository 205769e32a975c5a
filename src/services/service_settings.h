#pragma once
// The services' build settings (application key, ad unit ids, the remote configuration address,
// time limits) from the shipped "Config/services.json". A key-value store entry of the same name
// overrides a value for this player; an override for this run only (the command line) beats both.
#include <string>

namespace pondara::ServiceSettings {

std::string Text(const std::string& key);
int Int(const std::string& key, int fallback = 0);
bool Flag(const std::string& key);  // a nonzero integer
// For this run only; an empty value removes the override.
void OverrideForRun(const std::string& key, const std::string& value);
// Reads the shipped file again and drops the run's overrides (tests).
void Reload();

}  // namespace pondara::ServiceSettings
