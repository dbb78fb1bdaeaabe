/*
 * Connects the C++ side to the page through small EM_JS functions that read Module.cdStorage or
 * call functions on Module. Text coming in is a heap copy this side frees; text going out is first
 * copied into a std::string, since a string_view need not end in a zero byte.
 */
#include "platform/web/BrowserPage.h"

#include <emscripten/emscripten.h>

#include <cstdlib>

namespace cd {

namespace {

EM_JS(int, cdStoragePersistent, (), { return Module.cdStorage && Module.cdStorage.persistent ? 1 : 0; });

EM_JS(char*, cdStorageText, (int which), {
    const s = Module.cdStorage || { folder: '/data', reason: 'the page did not prepare storage' };
    return allocateUTF8(which === 0 ? s.folder : (s.reason || ""));
});

EM_JS(void, cdFlush, (), { if (Module.cdFlush) Module.cdFlush(); });
EM_JS(void, cdNotice, (const char* line), { Module.cdNotice(UTF8ToString(line)); });
EM_JS(void, cdStarted, (), { Module.cdStarted(); });
EM_JS(void, cdFailed, (const char* why), { Module.cdFailed(UTF8ToString(why)); });

// Takes ownership of `text`, which must be malloc memory, as allocateUTF8 returns; null gives an
// empty string.
std::string takeText(char* text)
{
    std::string result(text ? text : "");
    std::free(text);
    return result;
}

} // namespace

BrowserStorage browserStorage()
{
    BrowserStorage storage;
    storage.folder = takeText(cdStorageText(0));
    storage.persistent = cdStoragePersistent() != 0;
    if (!storage.persistent) storage.reason = takeText(cdStorageText(1));
    return storage;
}

void flushBrowserStorage() { cdFlush(); }
void showPageNotice(std::string_view line) { cdNotice(std::string(line).c_str()); }
void reportGameStarted() { cdStarted(); }
void reportGameFailed(std::string_view why) { cdFailed(std::string(why).c_str()); }

} // namespace cd
