// The recent projects list; see RecentProjects.h.
#include "RecentProjects.h"

#include "Settings.h"

#include <QFileInfo>
#include <QSettings>
#include <QString>

#include <algorithm>

namespace kestrix::ui {

std::vector<std::string> WithRecentProject(std::vector<std::string> list, const std::string& path) {
    // An empty path leaves the list as it was, so a project without a file is never listed.
    if (path.empty())
        return list;
    // Removing the path first moves a listed project to the top instead of listing it twice: [A,
    // B, C] with B gives [B, A, C].
    list = WithoutRecentProject(std::move(list), path);
    list.insert(list.begin(), path);
    // The oldest entries at the end are the ones dropped once the list is longer than
    // kRecentProjectCount.
    if (list.size() > static_cast<std::size_t>(kRecentProjectCount))
        list.resize(kRecentProjectCount);
    return list;
}

std::vector<std::string> WithoutRecentProject(std::vector<std::string> list,
                                              const std::string& path) {
    // Every copy is erased, by exact string match, so two spellings of one file are two entries;
    // RecentProjectPath gives callers one absolute spelling.
    list.erase(std::remove(list.begin(), list.end(), path), list.end());
    return list;
}

// Stored order is kept; empty and repeated entries are skipped, and reading stops once
// kRecentProjectCount entries are kept.
std::vector<std::string> CleanRecentProjects(const std::vector<std::string>& stored) {
    std::vector<std::string> list;
    for (const std::string& path : stored) {
        if (list.size() == static_cast<std::size_t>(kRecentProjectCount))
            break;
        if (!path.empty() && std::find(list.begin(), list.end(), path) == list.end())
            list.push_back(path);
    }
    return list;
}

std::string RecentProjectCaption(int index, const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // The leading "&" makes the number the menu item's mnemonic: index 0 gives "&1 ".
    std::string caption = "&" + std::to_string(index + 1) + " ";
    for (const char c : name) {
        // A '&' in the file name is doubled so it shows as itself rather than marking a mnemonic:
        // index 1 with "a&b.kx" gives "&2 a&&b.kx".
        if (c == '&')
            caption += '&';
        caption += c;
    }
    return caption;
}

namespace {

QString RecentKey(int index) {
    // Keys count from 1: index 0 is "File1".
    return QStringLiteral("File%1").arg(index + 1);
}

} // namespace

std::vector<std::string> ReadRecentProjects() {
    // An unreadable store gives an empty list.
    if (!SettingsStoreReadable())
        return {};
    QSettings store(kSettingsApplication, kSettingsApplication);
    store.beginGroup(kRecentProjectsGroup);
    std::vector<std::string> stored;
    // Exactly kRecentProjectCount keys are read; a missing key reads as empty text, which the
    // cleaning drops.
    for (int i = 0; i < kRecentProjectCount; ++i)
        stored.push_back(store.value(RecentKey(i)).toString().toStdString());
    return CleanRecentProjects(stored);
}

void WriteRecentProjects(const std::vector<std::string>& list) {
    if (!SettingsStoreWritable())
        return;
    QSettings store(kSettingsApplication, kSettingsApplication);
    store.beginGroup(kRecentProjectsGroup);
    store.remove(QString()); // this group only; the other settings stay
    // The list is cleaned before writing, so the keys written run without gaps from File1.
    const std::vector<std::string> clean = CleanRecentProjects(list);
    for (std::size_t i = 0; i < clean.size(); ++i)
        store.setValue(RecentKey(static_cast<int>(i)), QString::fromStdString(clean[i]));
}

std::string RecentProjectPath(const std::string& path) {
    if (path.empty())
        return path;
    // A relative path is resolved against the current working directory.
    return QFileInfo(QString::fromStdString(path)).absoluteFilePath().toStdString();
}

} // namespace kestrix::ui
