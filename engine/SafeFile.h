// Reading and writing the user's files without ever hanging on, or destroying,
// something that is not a file of ours.
//
// Reading takes regular files only (a folder, device, named pipe or socket is
// refused without being read), opens them without blocking and reads at most
// a given size. Writing goes to a temporary file beside the target, which is
// flushed to disk and then renamed over the target, and the folder is synced
// so the new name survives a power cut. Only a new file or an existing regular
// file the user may write is ever replaced; a link to a regular file replaces
// the file it names and keeps the link. Anything else is refused, and then
// nothing has been changed.
//
// Problems are phrases a message can carry after the file's name, such as
// "it is a device, not a file" or "it is read-only".
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kestrix::files {

struct FileText {
    std::string text;
    // Empty when the file was read; otherwise why not ("it does not exist").
    std::string problem;
    // The file holds more than the size the reader allows.
    bool tooLarge = false;
};

// Reads the regular file at path, at most maxBytes of it; a larger file is
// refused (tooLarge) without reading the rest.
FileText ReadRegularFile(const std::string& path, std::size_t maxBytes);

// Why path cannot be read as a regular file without blocking, or nullopt when
// it can (a missing file is a problem too). Reads nothing.
std::optional<std::string> ReadProblem(const std::string& path);

// Why a new file may not be written at path, or nullopt when it may: the
// target is missing (in an existing folder) or an existing regular file the
// user may write, directly or through links.
std::optional<std::string> WriteProblem(const std::string& path);

// A file written beside its target and put in its place by Commit. The writer
// fills the temporary file, through Descriptor() or by its name; a file that
// is never committed is removed.
class AtomicFile {
public:
    // Checks the target and creates the temporary file; Problem() says why
    // when either fails.
    explicit AtomicFile(const std::string& path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    const std::string& Problem() const { return problem_; }
    const std::string& TemporaryPath() const { return temporary_; }
    int Descriptor() const { return fd_; }

    // Appends bytes to the temporary file; false (and Problem() set) on failure.
    bool Write(std::string_view bytes);
    // Flushes the temporary file to disk, checks the target once more, renames
    // the temporary file over it and syncs the folder. Returns the problem, or
    // nullopt when the new file stands at the target.
    std::optional<std::string> Commit();

private:
    void Discard();

    std::string target_; // the file replaced: the path with its links resolved
    std::string temporary_;
    std::string problem_;
    int fd_ = -1;
};

// The steps of AtomicFile after the temporary file exists. A test sets a hook
// that is called as each step begins, with the temporary file's path; a
// nonzero errno value it returns makes the step fail as the system call would.
// The hook may also change the target (before Recheck) to stand for another
// program racing the writer. Null (the default) calls nothing.
enum class WriteStep { Write, Sync, Recheck, Rename };
using WriteStepHook = int (*)(WriteStep step, const std::string& temporary);
void SetWriteStepHookForTesting(WriteStepHook hook);

// Writes bytes as the whole new content of the file at path, as AtomicFile
// does. Returns the problem, or nullopt when written.
std::optional<std::string> WriteFileAtomically(const std::string& path, std::string_view bytes);

// The problem as a sentence about the file: "it is read-only" becomes
// "\"/home/ann/plan.pdf\" is read-only"; a problem that names its own place
// (a missing folder) stays as it is; any other is put after the quoted name.
std::string NamedProblem(const std::string& path, const std::string& problem);

// At most maxChars characters of text for a message: control characters and
// bytes that are not UTF-8 become '?', and "..." marks a cut.
std::string PrintableExcerpt(std::string_view text, std::size_t maxChars = 40);

} // namespace kestrix::files
