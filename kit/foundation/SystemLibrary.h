#pragma once

#include <QString>

namespace kit {

// A system library loaded with dlopen where it is first wanted, rather than linked: every library a
// program links is found, mapped and relocated before its main() runs, and the app's first frame
// needs none of these (the chat's XML, SASL and address libraries, the QR code's, the JPEG
// decoder's, the monitor query's). Loaded with its symbols kept to itself and never unloaded.
// `soname` is the name the loader knows it by (the build gives it, kit/CMakeLists.txt); `what`
// names its use in the log when it cannot be loaded or lacks a symbol.
class SystemLibrary {
public:
    SystemLibrary(const char* soname, QString what);

    bool loaded() const { return handle_ != nullptr; }
    // Points `symbol` at the library's `name`: a function, or data such as a table. False, said in
    // the log, when the library is not loaded or lacks it.
    template <typename Pointer>
    bool find(const char* name, Pointer& symbol) const
    {
        symbol = reinterpret_cast<Pointer>(address(name));
        return symbol != nullptr;
    }

    // A table of the library's functions, of type Table, filled by `fill(library, table)` the first
    // time it is asked for, on whichever thread; null for the rest of the process when the library
    // cannot be loaded or `fill` finds it lacking. Each caller names its own Table.
    template <typename Table, typename Fill>
    static const Table* table(const char* soname, const QString& what, Fill fill)
    {
        static const Table* const loaded = [&]() -> const Table* {
            static Table functions;
            const SystemLibrary library(soname, what);
            return fill(library, functions) ? &functions : nullptr;
        }();
        return loaded;
    }

private:
    void* address(const char* name) const;

    QString what_;
    void* handle_ = nullptr;
};

}  // namespace kit
