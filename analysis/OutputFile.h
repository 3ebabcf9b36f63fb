// An output file that appears complete or not at all: written under a
// temporary name beside the target, renamed over it on Commit, and removed
// if the writer gives up or fails.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

namespace kestrix::analysis {

class OutputFile {
public:
    // Creates the temporary file beside target; check Error() afterwards.
    explicit OutputFile(std::string target);
    // Removes the temporary file unless Commit succeeded.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Why the temporary file could not be created, or none.
    const std::optional<std::string>& Error() const { return error_; }
    const std::string& Target() const { return target_; }
    const std::string& TemporaryPath() const { return temp_; }
    // The open temporary file (null after an error, or when the caller
    // writes the temporary path itself after ReleaseStream).
    std::FILE* Stream() { return stream_; }
    // Closes the stream so another writer can write TemporaryPath itself.
    void ReleaseStream();

    // Flushes, closes and renames the temporary file over the target.
    // Returns a message naming the file when any step failed.
    std::optional<std::string> Commit();

private:
    std::string target_;
    std::string temp_;
    std::FILE* stream_ = nullptr;
    bool committed_ = false;
    std::optional<std::string> error_;
};

} // namespace kestrix::analysis
