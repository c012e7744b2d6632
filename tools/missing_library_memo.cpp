// Remembers which libraries the database engine looked for and did not find,
// so it does not look for them again.
//
// The engine looks for the ICU library it needs under every version number
// it knows, from 4.19 down and up to the one installed, two calls for each
// name: 466 failed dlopen() calls, each searching every library folder, at
// the first attach, and the same 466 again in the character-set module at
// the first LOWER of a search. That was 25 to 30 ms of a 45 ms call of this
// program. This definition takes the place of the C library's dlopen() for
// the whole process (the executable is searched first); it answers a name
// that already failed at once, and passes everything else on unchanged.
//
// Only bare ICU names are remembered: a name with a folder in it, or any
// other library, always goes to the real dlopen(). A library installed
// while the program runs is seen by its next start.

#include <dlfcn.h>

#include <mutex>
#include <set>
#include <string>
#include <string_view>

namespace {

bool isRemembered(std::string_view name)
{
    return name.starts_with("libicu") && name.find('/') == std::string_view::npos;
}

struct Memo {
    std::mutex mutex;
    std::set<std::string, std::less<>> missing;
};

Memo& memo()
{
    static Memo* instance = new Memo;  // outlives every static destructor
    return *instance;
}

}  // namespace

extern "C" void* dlopen(const char* file, int mode)
{
    using Dlopen = void* (*)(const char*, int);
    static const auto real = reinterpret_cast<Dlopen>(dlsym(RTLD_NEXT, "dlopen"));
    if (!file || !isRemembered(file))
        return real(file, mode);
    Memo& m = memo();
    {
        const std::lock_guard lock(m.mutex);
        if (m.missing.contains(std::string_view(file)))
            return nullptr;
    }
    void* handle = real(file, mode);
    if (!handle) {
        const std::lock_guard lock(m.mutex);
        m.missing.emplace(file);
    }
    return handle;
}
