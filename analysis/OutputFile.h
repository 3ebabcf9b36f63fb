// An output file of the analyses (rows, workbooks, tables) that appears
// complete or not at all, through the program's one safe writer: written under
// a temporary name beside the target, synced and renamed over it on Commit,
// removed if the writer gives up or fails. Like every save, it replaces only a
// new file or a regular file the user may write.
#pragma once

#include "SafeFile.h"

#include <cstdio>
#include <optional>
#include <string>

namespace kestrix::analysis {

class OutputFile {
public:
    // Checks the target and creates the temporary file; check Error() afterwards.
    explicit OutputFile(std::string target);
    // Removes the temporary file unless Commit succeeded.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Why the target may not be written or the temporary file could not be
    // created (a sentence naming the file), or none.
    const std::optional<std::string>& Error() const { return error_; }
    const std::string& Target() const { return target_; }
    const std::string& TemporaryPath() const { return file_.TemporaryPath(); }
    // The open temporary file (null after an error, or when the caller
    // writes the temporary path itself after ReleaseStream).
    std::FILE* Stream() { return stream_; }
    // Closes the stream so another writer can write TemporaryPath itself.
    void ReleaseStream();

    // Flushes and closes the stream, then puts the temporary file in the
    // target's place. Returns a message naming the file when any step failed.
    std::optional<std::string> Commit();

private:
    std::string target_;
    files::AtomicFile file_;
    std::FILE* stream_ = nullptr;
    std::optional<std::string> error_;
};

} // namespace kestrix::analysis
