// Things that may stand where the user asks a file to be written or read: a
// device node, a named pipe, a link to nothing, a read-only file, a folder;
// and a link to a regular file, which a save replaces through the link. All of
// them live in a temporary folder of the test's own (the device node is made
// with mknod there, never taken from /dev).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace kestrix::testing {

struct HostileTarget {
    const char* name;
    std::string path;
    const char* says; // what the refusal names
};

class HostileFolder {
public:
    HostileFolder() {
        std::string pattern =
            (std::filesystem::path(::testing::TempDir()) / "kestrix-hostile-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr)
            dir_ = pattern;
    }
    ~HostileFolder() {
        std::error_code ec;
        if (!dir_.empty())
            std::filesystem::remove_all(dir_, ec);
    }
    HostileFolder(const HostileFolder&) = delete;
    HostileFolder& operator=(const HostileFolder&) = delete;

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    // Makes the things a writer must refuse, each named "<kind>.<extension>".
    // The device is the null device's numbers, so a write that went through
    // would harm nothing; without the right to make one (not root) it is left out.
    std::vector<HostileTarget> Targets(const std::string& extension) {
        std::vector<HostileTarget> targets;
        const std::string device = Path("device." + extension);
        if (::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0)
            targets.push_back({"a device node", device, "is a device, not a file"});
        const std::string fifo = Path("fifo." + extension);
        if (::mkfifo(fifo.c_str(), 0666) == 0)
            targets.push_back({"a named pipe", fifo, "is a named pipe"});
        const std::string dangling = Path("dangling." + extension);
        if (::symlink(Path("nowhere." + extension).c_str(), dangling.c_str()) == 0)
            targets.push_back(
                {"a link to nothing", dangling, "link to a file that does not exist"});
        const std::string readOnly = Path("readonly." + extension);
        std::ofstream(readOnly) << "the user's own words\n";
        ::chmod(readOnly.c_str(), 0444);
        targets.push_back({"a read-only file", readOnly, "is read-only"});
        const std::string folder = Path("folder." + extension);
        std::filesystem::create_directory(folder);
        targets.push_back({"a folder", folder, "is a folder"});
        return targets;
    }

    // A regular file and a link to it; a save through the link replaces the file.
    std::string LinkToRegularFile(const std::string& extension) {
        const std::string file = Path("real." + extension);
        std::ofstream(file) << "old\n";
        const std::string link = Path("link." + extension);
        std::filesystem::create_symlink(file, link);
        return link;
    }

    // Every entry of the folder with its kind and, for files, its content and
    // mode: equal snapshots mean nothing was changed, added or left behind.
    std::string Snapshot() const {
        std::map<std::string, std::string> entries;
        for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
            const std::string path = entry.path().string();
            struct stat st {};
            ::lstat(path.c_str(), &st);
            std::ostringstream what;
            what << std::oct << st.st_mode;
            if (S_ISREG(st.st_mode)) {
                std::ifstream in(path, std::ios::binary);
                what << " " << in.rdbuf();
            } else if (S_ISLNK(st.st_mode)) {
                what << " -> " << std::filesystem::read_symlink(entry.path()).string();
            }
            entries[entry.path().filename().string()] = what.str();
        }
        std::string out;
        for (const auto& [name, what] : entries)
            out += name + ": " + what + "\n";
        return out;
    }

    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    std::filesystem::path dir_;
};

} // namespace kestrix::testing
