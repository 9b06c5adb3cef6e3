#pragma once
// Where the game writes what a player goes looking for afterwards: the
// debug log and the screenshots.  Beside the player, in the working folder,
// as long as files can be made there; a game started from a read-only place
// (an installed copy's own folder, "/", a removed folder) writes into a
// per-user folder instead, the same one for both.

#include <string>

namespace vantorix {

// "$XDG_DATA_HOME/Vantorix/", with ~/.local/share when XDG_DATA_HOME is
// unset or empty (a relative XDG_DATA_HOME is ignored, as the XDG rules ask).
std::string PerUserDataFolder();

// `working` ("" for the working folder) when a new file can be created in
// it, else `per_user`, made with its parents if missing.  Either way the
// result is empty or ends with a separator, ready to have a file name put
// after it.  Creating a file is the only test that holds for root, for
// read-only mounts and for folders that no longer exist.
std::string ChooseOutputFolder(const std::string& working, const std::string& per_user);

}  // namespace vantorix
