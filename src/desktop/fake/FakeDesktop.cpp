/*
 * Implements the test desktop over FakeDesktop's public maps and sets: each service reads or
 * changes them. The calls that record themselves in calls through Record do so before any check,
 * so a call that throws is still listed. Files hold code-page bytes, so text goes through
 * EncodeAnsi on write and DecodeAnsi on read. Window calls turn the windows map into a title list,
 * let the choosers in WindowTitles pick an index, and map that index back to its id.
 */
#include "desktop/fake/FakeDesktop.h"

#include <iterator>

#include "desktop/AnsiCodec.h"
#include "desktop/WindowTitles.h"

namespace kelvora {
namespace {

// Titles come in ascending WindowId order, the map's own order, which is what lets IdAt turn an
// index back into an id.
std::vector<std::u16string> Titles(const std::map<WindowId, std::u16string>& windows) {
    std::vector<std::u16string> titles;
    for (const auto& [id, title] : windows) titles.push_back(title);
    return titles;
}

WindowId IdAt(const std::map<WindowId, std::u16string>& windows, size_t index) {
    // index must be below windows.size(); here it is always an index into Titles of the same map.
    return std::next(windows.begin(), static_cast<std::ptrdiff_t>(index))->first;
}

}  // namespace

void FakeDesktop::Record(const std::string& name, const std::u16string& argument) {
    // Example: Record("ReadTextFile", u"C:\\a.txt") appends "ReadTextFile(C:\\a.txt)"; with no
    // argument the parentheses stay empty.
    calls.push_back(name + "(" + ToUtf8(argument) + ")");
}

std::vector<std::string> FakeDesktop::CallsNamed(const std::set<std::string>& names) const {
    std::vector<std::string> picked;
    for (const auto& call : calls) {
        // The name is everything before the first '('; an entry without one is compared whole.
        if (names.count(call.substr(0, call.find('('))) != 0) picked.push_back(call);
    }
    return picked;
}

std::u16string FakeDesktop::ProgramFolder() { return programFolder; }
std::u16string FakeDesktop::CommandLine() { return commandLine; }

void FakeDesktop::EndProgram() {
    Record("EndProgram");
    ++endProgramCount;
}

void FakeDesktop::ShowMessage(const std::u16string& text, MessageIcon icon,
                              const std::u16string& title) {
    // The icon appears as its integer value between the text and the title, e.g.
    // "ShowMessage(Saved|0|Post)" for an icon whose value is 0.
    Record("ShowMessage",
           text + u"|" + FromUtf8(std::to_string(static_cast<int>(icon))) + u"|" + title);
}

void FakeDesktop::Beep() { Record("Beep"); }

void FakeDesktop::CheckClipboard(const char* operation) {
    if (clipboardLocked)
        throw ServiceError(std::string("cannot open the clipboard for ") + operation);
}

void FakeDesktop::ClipboardClear() {
    Record("ClipboardClear");
    CheckClipboard("clearing");
    clipboard.clear();
}

void FakeDesktop::ClipboardSetText(const std::u16string& text) {
    Record("ClipboardSetText", text);
    CheckClipboard("writing");
    clipboard = text;
}

std::u16string FakeDesktop::ClipboardGetText() {
    Record("ClipboardGetText");
    CheckClipboard("reading");
    return clipboard;
}

bool FakeDesktop::FileExists(const std::u16string& path) { return files.count(path) != 0; }

bool FakeDesktop::PathExists(const std::u16string& path) {
    // Like Windows, a folder is found with or without a trailing separator.
    std::u16string trimmed = path;
    // Only one trailing separator is dropped, and a one-character path such as "\\" is kept whole;
    // files are still looked up by the exact path.
    if (trimmed.size() > 1 && trimmed.back() == separator) trimmed.pop_back();
    return files.count(path) != 0 || folders.count(trimmed) != 0;
}

bool FakeDesktop::IsWritable(const std::u16string& path) const {
    const auto cut = path.find_last_of(separator);
    // A path without a separator has the parent "", which is writable only if "" is in folders.
    // Only the direct parent is looked up in readOnlyFolders.
    const std::u16string parent = cut == std::u16string::npos ? u"" : path.substr(0, cut);
    return folders.count(parent) != 0 && readOnlyFolders.count(parent) == 0;
}

void FakeDesktop::CreateFolder(const std::u16string& path) {
    Record("CreateFolder", path);
    // Fails when the parent is missing or read-only, or when the path already names a file or
    // folder; no parent folders are made.
    if (!IsWritable(path) || PathExists(path)) {
        throw ServiceError("cannot create folder " + ToUtf8(path));
    }
    folders.insert(path);
}

LocalTime FakeDesktop::FileModifiedTime(const std::u16string& path) {
    if (files.count(path) == 0) throw ServiceError("cannot read the date of " + ToUtf8(path));
    const auto time = fileTimes.find(path);
    // A known file with no entry in fileTimes gets this fixed time.
    return time == fileTimes.end() ? LocalTime{2018, 8, 31, 12, 0, 0} : time->second;
}

std::u16string FakeDesktop::AppDataFolder() {
    Record("AppDataFolder");
    return appDataFolder;
}

std::u16string FakeDesktop::ReadTextFile(const std::u16string& path) {
    Record("ReadTextFile", path);
    const auto file = files.find(path);
    if (file == files.end()) throw ServiceError("cannot open " + ToUtf8(path));
    return DecodeAnsi(file->second);
}

void FakeDesktop::WriteTextFile(const std::u16string& path, const std::u16string& text) {
    Record("WriteTextFile", path);
    if (!IsWritable(path)) throw ServiceError("cannot write " + ToUtf8(path));
    // Encoding replaces characters the code page lacks, so reading the file back may not return
    // the same text.
    files[path] = EncodeAnsi(text);
}

void FakeDesktop::RemoveFile(const std::u16string& path) {
    Record("RemoveFile", path);
    // Removing a file that does not exist is no error, even below a read-only folder.
    if (files.count(path) == 0) return;
    if (!IsWritable(path)) throw ServiceError("cannot remove " + ToUtf8(path));
    files.erase(path);
}

// The timeout is unused. A lock this instance already holds can be taken again without error.
void FakeDesktop::AcquireLock(const std::u16string& path, int) {
    Record("AcquireLock", path);
    if (locksHeldElsewhere.count(path) != 0) {
        throw ServiceError("cannot lock " + ToUtf8(path) + ": another instance holds it");
    }
    locks.insert(path);
}

void FakeDesktop::ReleaseLock(const std::u16string& path) {
    Record("ReleaseLock", path);
    // Releasing a lock that is not held does nothing.
    locks.erase(path);
}

void FakeDesktop::OpenWithShell(const std::u16string& target) {
    Record("OpenWithShell", target);
    // launcherMissing is checked first, so with both flags set a LaunchError is thrown.
    if (launcherMissing) throw LaunchError("launcher", "not found");
    if (viewerMissing) throw ViewerError(ToUtf8(target), "no viewer");
}

bool FakeDesktop::ActivateWindow(const std::u16string& title) {
    Record("ActivateWindow", title);
    const auto chosen = ChooseWindowToActivate(Titles(windows), title);
    // activated keeps its old value when no window qualifies.
    if (chosen) activated = IdAt(windows, *chosen);
    return chosen.has_value();
}

WindowId FakeDesktop::FindWindowByTitle(const std::u16string& title) {
    Record("FindWindowByTitle", title);
    const auto found = FindTitleIgnoringCase(Titles(windows), title);
    // 0 is the result for no matching window.
    return found ? IdAt(windows, *found) : 0;
}

void FakeDesktop::SendCopyDataMessage(WindowId window, std::uint32_t dwData,
                                      const std::string& bytes) {
    // The recorded argument is the window id in decimal; dwData and bytes are kept only in
    // sentMessages.
    Record("SendCopyDataMessage", FromUtf8(std::to_string(window)));
    sentMessages.push_back({window, dwData, bytes});
}

}  // namespace kelvora
