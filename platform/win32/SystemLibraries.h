#pragma once
// Libraries come from System32 only. Users unpack the program where they like, often in their
// Downloads folder; a DLL lying beside it must never be loaded in place of the system's.
#include "platform/win32/Win32.h"

namespace platform::win32 {

// Limits the search of every later load to System32. Called first in the process.
void LoadLibrariesFromSystem32Only();

// Loads a library of System32 by its file name; nullptr when it cannot be loaded.
HMODULE LoadSystemLibrary(const wchar_t* fileName);

// A procedure of a System32 library; nullptr when the library or the procedure is missing.
template <typename Procedure>
Procedure SystemProcedure(const wchar_t* fileName, const char* name) {
    HMODULE library = LoadSystemLibrary(fileName);
    if (library == nullptr) return nullptr;
    // Through the generic function type, which every function pointer may be cast to and from.
    return reinterpret_cast<Procedure>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

}  // namespace platform::win32
