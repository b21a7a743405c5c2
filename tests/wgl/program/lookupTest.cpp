// The WGL binding's lookup. Some drivers answer 1, 2, 3 or -1 for a name they do
// not know; no driver at hand does, so this program puts its own wglGetProcAddress
// in front of opengl32's: it gives those answers for a few made-up names and hands
// every other name on to the real one. It also counts the lookups of
// wglGetExtensionsStringARB, and answers a getter of its own, or none, on chosen
// contexts: Wine's opengl32 answers the same getter on every context, so only this
// shows that each build stores the getter of the context it was built on.
#include <GL/gl.h>
#include <binding.h>
#include <glExtension.h>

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

int getterLookups = 0;
HGLRC contextWithOwnGetter = nullptr;
HGLRC contextWithoutGetter = nullptr;
int ownGetterCalls = 0;

const char* WINAPI ownGetExtensionsString(HDC deviceContext)
{
    ++ownGetterCalls;
    return reinterpret_cast<PFNWGLGETEXTENSIONSSTRINGARBPROC>(
        wglTest::driverLookup("wglGetExtensionsStringARB"))(deviceContext);
}

PROC WINAPI interposedWglGetProcAddress(LPCSTR name)
{
    for (const madeUpAnswer& madeUp : madeUpAnswers)
        if (std::strcmp(name, madeUp.name) == 0)
            return reinterpret_cast<PROC>(madeUp.answer);
    if (std::strcmp(name, "wglGetExtensionsStringARB") == 0) {
        ++getterLookups;
        if (contextWithOwnGetter && wglGetCurrentContext() == contextWithOwnGetter)
            return reinterpret_cast<PROC>(reinterpret_cast<wglTest::procAddress>(&ownGetExtensionsString));
        if (contextWithoutGetter && wglGetCurrentContext() == contextWithoutGetter)
            return nullptr;
    }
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

    check(contextBinding::current() == nullptr, "with no context current there is no binding");

    wglTest::context context;
    if (!wglTest::createContext(context))
        return 2;
    check(contextBinding::current() != nullptr, "with a context current the WGL binding answers");
    if (!contextBinding::current())
        return check.finish("wglLookupTest");
    const contextBinding& binding = *contextBinding::current();

    for (const madeUpAnswer& madeUp : madeUpAnswers) {
        const auto expected =
            madeUp.foundByBinding ? reinterpret_cast<contextBinding::procAddress>(madeUp.answer) : nullptr;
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
        const contextBinding::procAddress found = binding.getProcAddress(name);
        check(found && found == wglTest::driverLookup(name), std::string(name) + " is the driver's");
    }
    check(binding.glString(GL_EXTENSIONS) != nullptr, "the GL extension string is there");

    // The one registry looks the getter up once per build, for its names and for
    // pwglGetExtensionsStringARB; a per-context registry once, for its names.
    const auto driverGetter = wglTest::driverLookup("wglGetExtensionsStringARB");
    getterLookups = 0;
    glExtension& one = glExtension::getInstance();
    check(getterLookups == 1, "the first build looks wglGetExtensionsStringARB up once, not " +
                                  std::to_string(getterLookups) + " times");
    check(reinterpret_cast<wglTest::procAddress>(pwglGetExtensionsStringARB) == driverGetter,
          "pwglGetExtensionsStringARB is the driver's");
    getterLookups = 0;
    glExtension::forCurrentContext();
    check(getterLookups == 1, "a per-context registry looks wglGetExtensionsStringARB up once, not " +
                                  std::to_string(getterLookups) + " times");

    // Rebuilt on other contexts: one lookup each, and the getter stored is that
    // context's, the names taken through it.
    const HGLRC first = context.glContext;
    contextWithOwnGetter = wglCreateContext(context.deviceContext);
    contextWithoutGetter = wglCreateContext(context.deviceContext);
    struct rebuildCase {
        const char* label;
        HGLRC on;
        wglTest::procAddress getter;
        int ownGetterCalls;
    };
    const rebuildCase rebuildCases[] = {
        {"a context with a getter of its own", contextWithOwnGetter,
         reinterpret_cast<wglTest::procAddress>(&ownGetExtensionsString), 1},
        {"a context with no getter", contextWithoutGetter, nullptr, 0},
        {"the first context again", first, driverGetter, 0},
    };
    for (const rebuildCase& c : rebuildCases) {
        const std::string on = std::string("rebuilt on ") + c.label;
        if (!c.on || !wglMakeCurrent(context.deviceContext, c.on)) {
            check(false, "a context to rebuild on: " + std::to_string(GetLastError()));
            continue;
        }
        getterLookups = 0;
        ownGetterCalls = 0;
        one.rebuild();
        check(getterLookups == 1, on + ": wglGetExtensionsStringARB looked up once, not " +
                                      std::to_string(getterLookups) + " times");
        check(reinterpret_cast<wglTest::procAddress>(pwglGetExtensionsStringARB) == c.getter,
              on + ": pwglGetExtensionsStringARB is that context's getter");
        check(ownGetterCalls == c.ownGetterCalls, on + ": the names come through that getter");
        check(one.isSupported("WGL_ARB_pixel_format") == (c.getter != nullptr),
              on + ": WGL's names are listed where there is a getter");
    }
    wglMakeCurrent(context.deviceContext, first);
    wglDeleteContext(contextWithOwnGetter);
    wglDeleteContext(contextWithoutGetter);

    wglTest::destroyContext(context);
    check(contextBinding::current() == nullptr, "after wglMakeCurrent(null) there is no binding");
    return check.finish("wglLookupTest");
}
