#pragma once
// A watch over the file system for the fuzz targets.  While the guard is
// armed, every call of the C library that creates, writes, renames or
// deletes a file (and, in the strict mode, every call that opens one for
// reading) is checked against one allowed folder.  A call that reaches
// outside it is not carried out: the guard prints the call and the path,
// disarms itself and aborts, so libFuzzer keeps the input that did it.
//
// libFuzzer's own crash files are let through (the artifact folder and
// file name prefixes it uses), so that an input that crashes some other
// way while the guard is armed is still saved.

#include <string>

extern "C" {
// `folder`: absolute, without trailing separator.  `strict`: reads too.
void vantorix_guard_arm(const char* folder, int strict);
void vantorix_guard_disarm(void);
// Where libFuzzer writes its crash files: the -artifact_prefix value or
// "" for the working folder; `exact` is a -exact_artifact_path or null.
void vantorix_guard_set_artifacts(const char* prefix, const char* exact);
// The lexical absolute form of `path` (from the working folder): "." and
// empty parts dropped, ".." taking away the part before it.  Returns 0 when
// it does not fit `size` bytes.
int vantorix_guard_normal_path(const char* path, char* out, unsigned long size);
}

namespace vantorix::fuzzing {

enum class GuardMode {
  // Writing, creating, renaming and deleting must stay inside.
  Writes,
  // Opening for reading must stay inside too.
  ReadsAndWrites,
};

// Armed for its lifetime.
class FileGuard {
 public:
  FileGuard(const std::string& folder, GuardMode mode) {
    vantorix_guard_arm(folder.c_str(), mode == GuardMode::ReadsAndWrites ? 1 : 0);
  }
  ~FileGuard() { vantorix_guard_disarm(); }
  FileGuard(const FileGuard&) = delete;
  FileGuard& operator=(const FileGuard&) = delete;
};

// Reads -artifact_prefix= and -exact_artifact_path= from libFuzzer's
// arguments (call from LLVMFuzzerInitialize).
void TellGuardAboutArtifacts(int argc, char** argv);

}  // namespace vantorix::fuzzing
