// The WGL binding's lookup. Some drivers answer 1, 2, 3 or -1 for a name they do
// not know; no driver at hand does, so this program puts its own wglGetProcAddress
// in front of opengl32's: it gives those answers for a few made-up names and hands
// every other name on to the real one.
#include <GL/gl.h>
#include <windowSystem.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "wglTestSupport.h"

namespace {

struct madeUpAnswer {
    const char* name;
    std::intptr_t answer;
    bool foundByBinding;
};

constexpr madeUpAnswer madeUpAnswers[] = {
    {"cubeviewAnswerNull", 0, false},
    {"cubeviewAnswer1", 1, false},
    {"cubeviewAnswer2", 2, false},
    {"cubeviewAnswer3", 3, false},
    {"cubeviewAnswerMinus1", -1, false},
    // Just past the sentinels: real addresses as far as the binding can tell.
    {"cubeviewAnswer4", 4, true},
    {"cubeviewAnswerMinus2", -2, true},
};

PROC WINAPI interposedWglGetProcAddress(LPCSTR name)
{
    for (const madeUpAnswer& madeUp : madeUpAnswers)
        if (std::strcmp(name, madeUp.name) == 0)
            return reinterpret_cast<PROC>(madeUp.answer);
    return wglTest::realWglGetProcAddress()(name);
}

} // namespace

// The import slot that the library's calls to wglGetProcAddress go through;
// defined here, it is taken before opengl32's import library is searched.
extern "C" {
wglTest::lookupFunction __imp_wglGetProcAddress = interposedWglGetProcAddress;
}

int main()
{
    wglTest::checker check;

    check(windowSystem::current() == nullptr, "with no context current there is no binding");

    wglTest::context context;
    if (!wglTest::createContext(context))
        return 2;
    check(windowSystem::current() != nullptr, "with a context current the WGL binding answers");
    if (!windowSystem::current())
        return check.finish("wglLookupTest");
    const windowSystem& binding = *windowSystem::current();

    for (const madeUpAnswer& madeUp : madeUpAnswers) {
        const auto expected =
            madeUp.foundByBinding ? reinterpret_cast<windowSystem::procAddress>(madeUp.answer) : nullptr;
        check(binding.getProcAddress(madeUp.name) == expected,
              std::string("the binding reads wglGetProcAddress's ") + std::to_string(madeUp.answer) + " as " +
                  (madeUp.foundByBinding ? "an address" : "null"));
    }

    // The real driver, through the same binding.
    const char* unknown = "wglCubeviewNoSuchEntryPoint";
    std::printf("the driver answers %p for %s\n",
                reinterpret_cast<void*>(wglTest::realWglGetProcAddress()(unknown)), unknown);
    check(binding.getProcAddress(unknown) == nullptr, "a name the driver does not know is null");
    for (const char* name : {"glGenBuffers", "wglGetExtensionsStringARB", "wglChoosePixelFormatARB"}) {
        const windowSystem::procAddress found = binding.getProcAddress(name);
        check(found && found == wglTest::driverLookup(name), std::string(name) + " is the driver's");
    }
    check(binding.glString(GL_EXTENSIONS) != nullptr, "the GL extension string is there");

    wglTest::destroyContext(context);
    check(windowSystem::current() == nullptr, "after wglMakeCurrent(null) there is no binding");
    return check.finish("wglLookupTest");
}
