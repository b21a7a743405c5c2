// forCurrentContext() right after a context switch, beside one get-current call of
// the window system right after the same kind of switch. A few contexts are made
// current in turn; each timed window holds one call and nothing else, the switch
// before it untimed. The two sides take turns on one rotation of the contexts, so
// that each finds the state a switch leaves (libglvnd's and the caches'), and the
// registry never finds the context it answered last. Also the same context asked
// again, 100 calls a window, beside 100 get-current calls.
//   contextSwitchBench egl|glx|mixed CONTEXTS [--pairs=N] [--rounds=N]
// mixed: EGL and GLX contexts in turn, each side's call that of the context's own
// window system (libglvnd lets one API at a time be current on a thread, so the
// switch releases the other first).
#include <EGL/egl.h>
#include <GL/glx.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "glContext.h"
#include "glExtension.h"
#include "pairedTiming.h"

namespace {

// One context from the makers, with what makes it current again.
struct switchContext {
    std::unique_ptr<madeContext> made;
    bool glx = false;
    EGLDisplay eglDisplay = EGL_NO_DISPLAY;
    EGLContext eglHandle = EGL_NO_CONTEXT;
    Display* glxDisplay = nullptr;
    GLXDrawable glxDraw = 0;
    GLXContext glxHandle = nullptr;
    const glExtension* registry = nullptr; // its own, asked once it was made

    void makeCurrent() const
    {
        const bool current =
            glx ? glXMakeContextCurrent(glxDisplay, glxDraw, glxDraw, glxHandle) != False
                : eglMakeCurrent(eglDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, eglHandle) != EGL_FALSE;
        if (!current) {
            std::fprintf(stderr, "a context could not be made current again\n");
            std::exit(1);
        }
    }
    void release() const
    {
        if (glx)
            glXMakeContextCurrent(glxDisplay, None, None, nullptr);
        else
            eglMakeCurrent(eglDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
};

std::unique_ptr<switchContext> makeSwitchContext(bool glx)
{
    contextRequest request = compatibilityRequest(glx ? bindingChoice::glx : bindingChoice::egl);
    contextError error;
    auto context = std::make_unique<switchContext>();
    context->made = makeContext(request, error);
    if (!context->made) {
        std::fprintf(stderr, "%s: %s\n", glx ? "GLX" : "EGL", error.reason.c_str());
        return nullptr;
    }
    context->glx = glx;
    if (glx) {
        context->glxDisplay = glXGetCurrentDisplay();
        context->glxDraw = glXGetCurrentDrawable();
        context->glxHandle = glXGetCurrentContext();
    } else {
        context->eglDisplay = eglGetCurrentDisplay();
        context->eglHandle = eglGetCurrentContext();
    }
    context->registry = &glExtension::forCurrentContext();
    if (context->registry->getExtensions().empty()) {
        std::fprintf(stderr, "the registry of a new context lists nothing\n");
        return nullptr;
    }
    context->release();
    return context;
}

// The contexts in turn, the next one made current by each step; the one current is
// released first where it is of the other window system.
class rotation {
public:
    explicit rotation(const std::vector<std::unique_ptr<switchContext>>& all) : contexts(all) {}

    const switchContext& next()
    {
        const switchContext& from = *contexts[at];
        at = (at + 1) % contexts.size();
        const switchContext& to = *contexts[at];
        if (from.glx != to.glx)
            from.release();
        to.makeCurrent();
        return to;
    }
    const switchContext& current() const { return *contexts[at]; }

private:
    const std::vector<std::unique_ptr<switchContext>>& contexts;
    std::size_t at = 0;
};

const void* getCurrent(bool glx)
{
    if (glx)
        return glXGetCurrentContext();
    return eglGetCurrentContext();
}

struct roundFigures {
    pairedFigures afterSwitch;
    pairedFigures sameContext;
    double emptyNs = 0; // a timed window with nothing in it
};

roundFigures timeRound(const std::vector<std::unique_ptr<switchContext>>& contexts, int pairs)
{
    roundFigures figures;
    rotation turn(contexts);
    const switchContext* lastAsked = nullptr;
    const glExtension* answered = nullptr;
    bool wrong = false;
    const auto registrySide = [&] {
        const switchContext& now = turn.next();
        // The registry must find a context other than the one it answered last.
        wrong |= &now == lastAsked;
        const auto start = std::chrono::steady_clock::now();
        answered = &glExtension::forCurrentContext();
        const double ns = nanosecondsSince(start);
        wrong |= answered != now.registry;
        lastAsked = &now;
        return ns;
    };
    const auto baselineSide = [&] {
        const switchContext& now = turn.next();
        const auto start = std::chrono::steady_clock::now();
        const void* handle = getCurrent(now.glx);
        const double ns = nanosecondsSince(start);
        wrong |= handle == nullptr;
        return ns;
    };
    // The pairs alternate in order, so that on one rotation the registry's side never
    // meets the context it answered last, even with two.
    figures.afterSwitch = timePairs(pairs, registrySide, baselineSide);
    if (wrong) {
        std::fprintf(stderr, "a call answered for another context, or the rotation repeated one\n");
        std::exit(1);
    }

    // The same context asked again: no switch between the pairs.
    const switchContext& same = turn.current();
    constexpr int callsPerWindow = 100;
    figures.sameContext = timePairs(pairs / 4 + 1, timedNs([&] {
                                        for (int i = 0; i < callsPerWindow; ++i)
                                            wrong |= &glExtension::forCurrentContext() != same.registry;
                                    }),
                                    timedNs([&] {
                                        for (int i = 0; i < callsPerWindow; ++i)
                                            wrong |= getCurrent(same.glx) == nullptr;
                                    }));
    if (wrong) {
        std::fprintf(stderr, "the same context was answered with another registry\n");
        std::exit(1);
    }
    figures.sameContext.aNs /= callsPerWindow;
    figures.sameContext.bNs /= callsPerWindow;

    figures.emptyNs = medianNs(pairs, [] {
        const auto start = std::chrono::steady_clock::now();
        return nanosecondsSince(start);
    });
    return figures;
}

int optionValue(int argc, char** argv, const char* name, int byDefault)
{
    const std::string prefix = std::string("--") + name + "=";
    for (int i = 3; i < argc; ++i)
        if (std::strncmp(argv[i], prefix.c_str(), prefix.size()) == 0)
            return std::max(1, std::atoi(argv[i] + prefix.size()));
    return byDefault;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    const int count = argc > 2 ? std::atoi(argv[2]) : 0;
    if ((mode != "egl" && mode != "glx" && mode != "mixed") || count < 2) {
        std::fprintf(stderr,
                     "usage: contextSwitchBench egl|glx|mixed CONTEXTS(>=2) [--pairs=N] [--rounds=N]\n");
        return 2;
    }
    const int pairs = optionValue(argc, argv, "pairs", 2000);
    const int rounds = optionValue(argc, argv, "rounds", 5);

    std::vector<std::unique_ptr<switchContext>> contexts;
    for (int i = 0; i < count; ++i) {
        const bool glx = mode == "glx" || (mode == "mixed" && i % 2 == 1);
        contexts.push_back(makeSwitchContext(glx));
        if (!contexts.back())
            return 1;
    }
    contexts.front()->makeCurrent();

    const std::string label = mode + ", " + std::to_string(count) + " contexts";
    std::vector<double> switchRatios, switchNetRatios, sameRatios, sameNetRatios;
    for (int round = 0; round < rounds; ++round) {
        const roundFigures figures = timeRound(contexts, pairs);
        const pairedFigures& s = figures.afterSwitch;
        const pairedFigures& c = figures.sameContext;
        // Less the empty window's time, which both sides of a pair after a switch pay.
        const double switchNet = (s.aNs - figures.emptyNs) / (s.bNs - figures.emptyNs);
        std::printf("%s, round %d: after a switch %.0f / %.0f ns, pairwise %.3f (%.3f-%.3f), %.3f less the "
                    "clock's %.0f ns; same context %.1f / %.1f ns, pairwise %.3f (%.3f-%.3f)\n",
                    label.c_str(), round + 1, s.aNs, s.bNs, s.ratio, s.ratioLow, s.ratioHigh, switchNet,
                    figures.emptyNs, c.aNs, c.bNs, c.ratio, c.ratioLow, c.ratioHigh);
        switchRatios.push_back(s.ratio);
        switchNetRatios.push_back(switchNet);
        sameRatios.push_back(c.ratio);
    }
    const double afterSwitch = median(switchRatios), afterSwitchNet = median(switchNetRatios),
                 sameContext = median(sameRatios);
    std::printf("%s: forCurrentContext after a switch / one get-current call after a switch, median of %d "
                "rounds: %.3f (%.3f less the clock) (goal <= 1.50): %s\n",
                label.c_str(), rounds, afterSwitch, afterSwitchNet,
                std::max(afterSwitch, afterSwitchNet) <= 1.5 ? "met" : "MISSED");
    std::printf("%s: forCurrentContext on the same context / one get-current call, median of %d rounds: "
                "%.3f (goal <= 1.10): %s\n",
                label.c_str(), rounds, sameContext, sameContext <= 1.1 ? "met" : "MISSED");

    for (const auto& context : contexts) {
        context->makeCurrent();
        glExtension::forgetCurrentContext();
        context->release();
    }
    return 0;
}
