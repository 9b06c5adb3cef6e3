#pragma once
// File names of the game's data are matched without regard to the case of
// ASCII letters ("Music.DAT" finds music.dat, "TANKS" finds tanks).  Every
// lookup of a data file or folder goes through these helpers.

#include <string>
#include <vector>

namespace vantorix {

// `folder` + `name` joined with one separator.  An empty folder means the
// working folder.
std::string JoinPath(const std::string& folder, const std::string& name);

// Ensures one trailing separator (the game's folders always end with one).
std::string WithTrailingSeparator(std::string folder);

// The existing entry of `folder` whose name equals `name` ignoring ASCII
// case; an exact match wins over other spellings.  Returns the full path, or
// an empty string when there is none.  `name` must be a plain name (no
// separator); it may be a relative path of plain names ("LEVELS/X.LEV"),
// each part matched in turn.
std::string FindPath(const std::string& folder, const std::string& name);

bool FileExists(const std::string& path);    // a regular file
bool FolderExists(const std::string& path);  // a directory
// Deleting a file that does not exist is not an error.
void DeleteFileIfExists(const std::string& path);

// Names of the entries of `folder` whose name ends with `extension`
// (e.g. ".LEV", ignoring ASCII case), in the order the folder lists them
// sorted by name for a stable catalogue.  Missing folder: nothing.
std::vector<std::string> ListFolder(const std::string& folder, const std::string& extension);

// True for a name that can only mean one file inside a folder: not empty,
// no separator, not "." or "..", no control character.
bool IsPlainFileName(const std::string& name);

// The folder of the running executable, with a trailing separator.
std::string ExecutableFolder();

// Reads a text file as lines (CR LF, CR or LF end a line).  Throws
// GameError when the file cannot be read.
std::vector<std::string> ReadTextLines(const std::string& path);

}  // namespace vantorix
