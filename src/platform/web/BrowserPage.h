#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace cd {

// What the page (web/pre.js) prepared before main: the folder for saved progress, kept
// in IndexedDB and already filled from it, or, when the browser refused that storage
// (private mode, quota, no IndexedDB), a folder in memory and why.
struct BrowserStorage {
    std::filesystem::path folder;
    bool persistent = false;
    std::string reason; // empty when persistent
};
BrowserStorage browserStorage();

// Copies the saved-progress folder out to IndexedDB. It runs in the background; a copy
// asked for while one is under way follows it, so the last write always gets out.
void flushBrowserStorage();

// One line shown on the page above the game, beside the log.
void showPageNotice(std::string_view line);

// Tells the page the game is running (it takes the loading bar away) or that it cannot
// run at all (it shows why instead of the game).
void reportGameStarted();
void reportGameFailed(std::string_view why);

} // namespace cd
