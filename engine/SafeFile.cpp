// Reading and writing the user's files safely; see SafeFile.h.
#include "SafeFile.h"

#include "common/Utf8.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrix::files {

namespace {

WriteStepHook writeStepHook = nullptr;

// The errno value a test makes this step fail with, or 0 to go on.
int InjectedFailure(WriteStep step, const std::string& temporary) {
    return writeStepHook ? writeStepHook(step, temporary) : 0;
}

std::string ErrnoText(int err) {
    return std::strerror(err);
}

std::string Quoted(const std::string& path) {
    return "\"" + path + "\"";
}

// Why a file of this type is not one we read or replace.
std::string NotAFile(mode_t mode) {
    if (S_ISDIR(mode))
        return "it is a folder, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "it is a device, not a file";
    if (S_ISFIFO(mode))
        return "it is a named pipe (FIFO), not a file";
    if (S_ISSOCK(mode))
        return "it is a socket, not a file";
    return "it is not a regular file";
}

std::string ParentFolder(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string FileName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a write to path replaces (links resolved), or the problem.
struct Target {
    std::string path;
    bool exists = false;
    mode_t mode = 0;
    std::string problem;
};

Target ResolveTarget(const std::string& path) {
    Target target;
    if (path.empty()) {
        target.problem = "no file name was given";
        return target;
    }
    if (path.back() == '/') {
        target.problem = "it names a folder, not a file";
        return target;
    }
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0) {
        if (errno != ENOENT) {
            target.problem = ErrnoText(errno);
            return target;
        }
        // A new file: its folder must exist.
        const std::string folder = ParentFolder(path);
        struct stat dir {};
        if (::stat(folder.c_str(), &dir) != 0)
            target.problem = "the folder " + Quoted(folder) + " does not exist";
        else if (!S_ISDIR(dir.st_mode))
            target.problem = Quoted(folder) + " is not a folder";
        else
            target.path = path;
        return target;
    }
    struct stat file = link;
    target.path = path;
    if (S_ISLNK(link.st_mode)) {
        if (::stat(path.c_str(), &file) != 0) {
            target.problem =
                errno == ENOENT ? "it is a link to a file that does not exist" : ErrnoText(errno);
            return target;
        }
        if (S_ISREG(file.st_mode)) {
            char resolved[PATH_MAX];
            if (::realpath(path.c_str(), resolved) == nullptr) {
                target.problem = ErrnoText(errno);
                return target;
            }
            target.path = resolved;
        }
    }
    if (!S_ISREG(file.st_mode)) {
        target.problem = NotAFile(file.st_mode);
        return target;
    }
    // A file without any write permission is read-only for everyone, the
    // system administrator included, who would otherwise bypass the mode.
    if ((file.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        target.problem = "it is read-only";
        return target;
    }
    if (::access(target.path.c_str(), W_OK) != 0) {
        target.problem = errno == EACCES || errno == EROFS ? "it is read-only" : ErrnoText(errno);
        return target;
    }
    target.exists = true;
    target.mode = file.st_mode & 07777;
    return target;
}

mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool WriteAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Length of the UTF-8 sequence at text[i] that encodes a printable character,
// or 0 when the bytes there are no such sequence.
std::size_t PrintableSequence(std::string_view text, std::size_t i) {
    std::uint32_t cp = 0;
    const std::size_t len = ::common::DecodeUtf8(text, i, cp);
    const bool control = cp < 0x20 || (cp >= 0x7F && cp < 0xA0);
    return len == 0 || control ? 0 : len;
}

} // namespace

std::optional<std::string> ReadProblem(const std::string& path) {
    if (path.empty())
        return "no file name was given";
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) {
            struct stat link {};
            if (::lstat(path.c_str(), &link) == 0)
                return "it is a link to a file that does not exist";
            return ErrnoText(ENOENT);
        }
        return ErrnoText(errno);
    }
    if (!S_ISREG(st.st_mode))
        return NotAFile(st.st_mode);
    return std::nullopt;
}

FileText ReadRegularFile(const std::string& path, std::size_t maxBytes) {
    FileText out;
    // Checked before opening: opening a device may already act on it.
    if (auto problem = ReadProblem(path)) {
        out.problem = std::move(*problem);
        return out;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        out.problem = ErrnoText(errno);
        return out;
    }
    // The name may have been replaced in the meantime: what was opened counts.
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        out.problem = ErrnoText(errno);
    else if (!S_ISREG(st.st_mode))
        out.problem = NotAFile(st.st_mode);
    if (!out.problem.empty()) {
        ::close(fd);
        return out;
    }
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
        ::close(fd);
        out.tooLarge = true;
        out.problem = "it is larger than " + std::to_string(maxBytes) + " bytes";
        return out;
    }
    // Room for the size the file has and one byte more; a file that grows
    // while being read is read on, in larger steps, up to one byte beyond
    // the cap, which tells it apart. (A buffer of the cap's size for every
    // file cost more than the reading.)
    out.text.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t got = 0;
    for (;;) {
        if (got == out.text.size()) {
            if (got > maxBytes)
                break;
            out.text.resize(std::min(maxBytes + 1, 2 * out.text.size()));
        }
        const ssize_t n = ::read(fd, out.text.data() + got, out.text.size() - got);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            out.problem = ErrnoText(errno);
            out.text.clear();
            ::close(fd);
            return out;
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (got > maxBytes) {
        out.text.clear();
        out.tooLarge = true;
        out.problem = "it is larger than " + std::to_string(maxBytes) + " bytes";
        return out;
    }
    out.text.resize(got);
    return out;
}

std::optional<std::string> WriteProblem(const std::string& path) {
    Target target = ResolveTarget(path);
    if (!target.problem.empty())
        return std::move(target.problem);
    return std::nullopt;
}

AtomicFile::AtomicFile(const std::string& path) {
    const Target target = ResolveTarget(path);
    if (!target.problem.empty()) {
        problem_ = target.problem;
        return;
    }
    target_ = target.path;
    temporary_ = ParentFolder(target_) + "/." + FileName(target_) + ".XXXXXX";
    fd_ = ::mkstemp(temporary_.data());
    if (fd_ < 0) {
        problem_ = ErrnoText(errno);
        temporary_.clear();
        return;
    }
    // The new file keeps the permissions of the one it replaces; a new file
    // gets the usual permissions of the user's new files.
    ::fchmod(fd_, target.exists ? target.mode : NewFileMode());
}

AtomicFile::~AtomicFile() {
    Discard();
}

void AtomicFile::Discard() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
}

bool AtomicFile::Write(std::string_view bytes) {
    if (!problem_.empty() || fd_ < 0)
        return false;
    if (const int injected = InjectedFailure(WriteStep::Write, temporary_)) {
        problem_ = ErrnoText(injected);
        Discard();
        return false;
    }
    if (!WriteAll(fd_, bytes)) {
        problem_ = ErrnoText(errno);
        Discard();
        return false;
    }
    return true;
}

std::optional<std::string> AtomicFile::Commit() {
    if (!problem_.empty())
        return problem_;
    if (fd_ < 0)
        return problem_ = "the file was not written";
    const auto fail = [this](std::string problem) {
        problem_ = std::move(problem);
        Discard();
        return problem_;
    };
    if (const int injected = InjectedFailure(WriteStep::Sync, temporary_))
        return fail(ErrnoText(injected));
    if (::fsync(fd_) != 0)
        return fail(ErrnoText(errno));
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0)
        return fail(ErrnoText(errno));
    // Whatever came to stand at the target while the file was written is
    // judged again: only a regular file is ever replaced.
    if (const int injected = InjectedFailure(WriteStep::Recheck, temporary_))
        return fail(ErrnoText(injected));
    const Target again = ResolveTarget(target_);
    if (!again.problem.empty())
        return fail(again.problem);
    if (const int injected = InjectedFailure(WriteStep::Rename, temporary_))
        return fail(ErrnoText(injected));
    if (::rename(temporary_.c_str(), target_.c_str()) != 0)
        return fail(ErrnoText(errno));
    temporary_.clear();
    // The rename is an entry in the folder; a power cut before the folder
    // reaches the disk would lose it.
    const int dir = ::open(ParentFolder(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        const bool synced = ::fsync(dir) == 0 || errno == EINVAL;
        const int err = errno;
        ::close(dir);
        if (!synced)
            return problem_ = "the folder could not be synced to disk: " + ErrnoText(err);
    }
    return std::nullopt;
}

void SetWriteStepHookForTesting(WriteStepHook hook) {
    writeStepHook = hook;
}

std::optional<std::string> WriteFileAtomically(const std::string& path, std::string_view bytes) {
    AtomicFile file(path);
    if (!file.Write(bytes))
        return file.Problem();
    return file.Commit();
}

std::string NamedProblem(const std::string& path, const std::string& problem) {
    if (problem.rfind("it ", 0) == 0)
        return Quoted(path) + problem.substr(2);
    if (problem.find('"') != std::string::npos)
        return problem;
    return Quoted(path) + ": " + problem;
}

std::string PrintableExcerpt(std::string_view text, std::size_t maxChars) {
    std::string out;
    std::size_t chars = 0;
    std::size_t i = 0;
    while (i < text.size() && chars < maxChars) {
        const std::size_t len = PrintableSequence(text, i);
        if (len == 0) {
            out.push_back('?');
            ++i;
        } else {
            out.append(text.substr(i, len));
            i += len;
        }
        ++chars;
    }
    if (i < text.size())
        out += "...";
    return out;
}

} // namespace kestrix::files
