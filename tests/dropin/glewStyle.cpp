// A small program written for GLEW: a GLFW window, glewInit, the flags and
// glewIsSupported, and a triangle drawn from a vertex array object, a buffer and
// shaders, read back. Built twice, with GLEW's header and library and with
// <glExtension/glew.h> and the registry; only the include line differs. It prints
//   same KEY VALUE     what both builds must print alike (codes, words, pixels)
//   answer KEY VALUE   what the loader answered
//   driver KEY VALUE   the driver's own answer to the same question
//   info TEXT          anything else
#ifdef GLEW_STYLE_WITH_GLEXTENSION
#include <glExtension/glew.h>
#else
#include <GL/glew.h>
#endif
#include <GLFW/glfw3.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The driver's own list of names and its version, asked directly.
struct driverTruth {
    std::set<std::string> names;
    // Both stay 0 when the version string is null or does not parse, and has then denies every
    // version from 1.0 up.
    int major = 0, minor = 0;

    // Needs a current context and a successful glewInit before it, because glGetStringi is reached
    // through the loader under test.
    explicit driverTruth(bool core)
    {
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        std::sscanf(version ? version : "", "%d.%d", &major, &minor);
        // The core profile dropped the single GL_EXTENSIONS string, so there the names are fetched
        // one by one by index.
        if (core) {
            GLint count = 0;
            glGetIntegerv(GL_NUM_EXTENSIONS, &count);
            for (GLint i = 0; i < count; ++i)
                names.insert(
                    reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i))));
        } else {
            std::istringstream all(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)));
            for (std::string name; all >> name;)
                names.insert(name);
        }
    }

    // Version names are answered from major and minor, everything else from the set of listed
    // names.
    bool has(const std::string& name) const
    {
        int x = 0, y = 0;
        char end = 0;
        // The trailing %c catches leftover text: GL_VERSION_3_3 converts two items and is compared
        // as a version, while GL_VERSION_3_3x converts three and is looked up as a name. For 3_3,
        // a 4.0 context passes on its major number and a 3.2 context fails on its minor.
        if (std::sscanf(name.c_str(), "GL_VERSION_%d_%d%c", &x, &y, &end) == 2)
            return major > x || (major == x && minor >= y);
        return names.count(name) != 0;
    }

    // An empty list has no name to fail on and answers true, which is what the "" entry in main is
    // compared with.
    bool hasAll(const std::string& list) const
    {
        std::istringstream words(list);
        for (std::string name; words >> name;)
            if (!has(name))
                return false;
        return true;
    }
};

// Both lines carry the same key, so the loader's answer can be matched with the driver's within
// one build's output.
void answer(const std::string& key, bool loader, bool driver)
{
    std::printf("answer %s %d\ndriver %s %d\n", key.c_str(), loader ? 1 : 0, key.c_str(), driver ? 1 : 0);
}

// The status is printed as a same line and not acted on, so a failed compile shows up as a
// difference between the outputs.
GLuint compile(GLenum type, const char* source)
{
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    std::printf("same compiled %d\n", compiled);
    return shader;
}

// The fixed locations 0 and 1 are the ones drawAndReadBack passes to glVertexAttribPointer.
const char* const vertexShader = "#version 330\n"
                                 "layout(location = 0) in vec2 position;\n"
                                 "layout(location = 1) in vec3 colour;\n"
                                 "out vec3 shade;\n"
                                 "void main() { shade = colour; gl_Position = vec4(position, 0.0, 1.0); }\n";
const char* const fragmentShader = "#version 330\n"
                                   "in vec3 shade;\n"
                                   "out vec4 result;\n"
                                   "void main() { result = vec4(shade, 1.0); }\n";

// Draws a triangle of three colours and prints a digest of every pixel and one of them.
void drawAndReadBack()
{
    // Each vertex is five floats, x and y followed by red, green and blue.
    const GLfloat vertices[] = {-0.8f, -0.8f, 1, 0, 0, 0.8f, -0.8f, 0, 1, 0, 0.0f, 0.8f, 0, 0, 1};
    GLuint vertexArray = 0, buffer = 0;
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof vertices, vertices, GL_STATIC_DRAW);
    // The stride is the whole vertex, 5 * 4 = 20 bytes; the colour starts after the two position
    // floats, at byte 8.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 5 * sizeof(GLfloat), nullptr);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 5 * sizeof(GLfloat),
                          reinterpret_cast<const void*>(2 * sizeof(GLfloat)));
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);

    const GLuint program = glCreateProgram();
    glAttachShader(program, compile(GL_VERTEX_SHADER, vertexShader));
    glAttachShader(program, compile(GL_FRAGMENT_SHADER, fragmentShader));
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    std::printf("same linked %d\n", linked);
    glUseProgram(program);

    glViewport(0, 0, 64, 64);
    glClearColor(0.25f, 0.25f, 0.25f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glFinish();
    std::vector<GLubyte> pixels(64 * 64 * 4);
    // The buffers are never swapped, so the picture is still in the back buffer.
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // The arithmetic is unsigned, so the products wrap around as the hash expects.
    unsigned long digest = 14695981039346656037ul; // FNV-1a over every byte
    for (GLubyte byte : pixels)
        digest = (digest ^ byte) * 1099511628211ul;
    // Four bytes per pixel and 64 pixels per row put pixel (32, 32) at (32 * 64 + 32) * 4 = 8320.
    // It is a blend of the three corner colours, roughly 60, 65, 130, so it also shows that shade
    // was interpolated.
    const GLubyte* middle = &pixels[(32 * 64 + 32) * 4];
    std::printf("same pixels %016lx\nsame middle %u,%u,%u\nsame error 0x%x\n", digest, middle[0], middle[1],
                middle[2], glGetError());

    glDeleteProgram(program);
    glDeleteBuffers(1, &buffer);
    glDeleteVertexArrays(1, &vertexArray);
}

} // namespace

int main(int argc, char** argv)
{
    const bool core = argc > 1 && std::strcmp(argv[1], "core") == 0;
    // Runs before GLFW is even started, so no context can be current and both libraries must give
    // the same error code.
    std::printf("same glewInit-without-context %u\n", glewInit());
    if (!glfwInit())
        return 1;
    // Hints affect only windows created after them. Without core, GLFW's defaults choose the
    // context.
    if (core) {
        glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
        glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    }
    GLFWwindow* window = glfwCreateWindow(64, 64, "glewStyle", nullptr, nullptr);
    if (!window)
        return 1;
    glfwMakeContextCurrent(window);

    // GLEW reads this during glewInit, so it has to be set first.
    glewExperimental = GL_TRUE;
    const GLenum status = glewInit();
    // The error texts are each library's own; only the codes are GLEW's.
    std::printf("same glewInit %u\ninfo glewGetErrorString %s\n", status,
                reinterpret_cast<const char*>(glewGetErrorString(GLEW_ERROR_NO_GL_VERSION)));
    std::printf("info %s version %s, on %s\n", core ? "core" : "compatibility",
                reinterpret_cast<const char*>(glewGetString(GLEW_VERSION)),
                reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    // The code and texts are printed before this exit, so a failed run still leaves its status in
    // the output.
    if (status != GLEW_OK)
        return 1;
    const driverTruth driver(core);

    // One row of the comparison: the label to print, the loader's flag, and the name the driver is
    // asked about.
    struct flagAnswer {
        const char* flag;
        GLboolean answer;
        const char* name;
    };
    // clang-format off
#define VERSION_FLAG(x, y) {"GLEW_VERSION_" #x "_" #y, GLEW_VERSION_##x##_##y, "GL_VERSION_" #x "_" #y}
// FLAG(KHR_debug) becomes {"GLEW_KHR_debug", GLEW_KHR_debug, "GL_KHR_debug"}. The middle item is
// the flag itself, so a name the header does not define stops the build.
#define FLAG(name) {"GLEW_" #name, GLEW_##name, "GL_" #name}
    // The flags are read as this array is filled, so it must come after glewInit.
    const flagAnswer flags[] = {
        VERSION_FLAG(1, 1), VERSION_FLAG(1, 2), VERSION_FLAG(1, 3), VERSION_FLAG(1, 4), VERSION_FLAG(1, 5),
        VERSION_FLAG(2, 0), VERSION_FLAG(2, 1), VERSION_FLAG(3, 0), VERSION_FLAG(3, 1), VERSION_FLAG(3, 2),
        VERSION_FLAG(3, 3), VERSION_FLAG(4, 0), VERSION_FLAG(4, 1), VERSION_FLAG(4, 2), VERSION_FLAG(4, 3),
        VERSION_FLAG(4, 4), VERSION_FLAG(4, 5), VERSION_FLAG(4, 6),
        FLAG(ARB_vertex_buffer_object), FLAG(ARB_vertex_array_object), FLAG(ARB_framebuffer_object),
        FLAG(EXT_texture_filter_anisotropic), FLAG(ARB_texture_filter_anisotropic), FLAG(ARB_debug_output),
        FLAG(KHR_debug), FLAG(ARB_direct_state_access), FLAG(ARB_compatibility),
        FLAG(EXT_texture_compression_s3tc), FLAG(ARB_gl_spirv), FLAG(ARB_bindless_texture),
        FLAG(NV_path_rendering), FLAG(NV_mesh_shader), FLAG(AMD_performance_monitor),
        FLAG(INTEL_performance_query), FLAG(NVX_gpu_memory_info), FLAG(ARB_sparse_texture),
        FLAG(EXT_framebuffer_object), FLAG(ARB_shader_objects)};
    // clang-format on
    for (const flagAnswer& flag : flags)
        answer(flag.flag, flag.answer, driver.has(flag.name));

    // The lists cover a single name, a version mixed with an extension, a version alone, two
    // extensions that must both be present, and the empty list.
    const char* const lists[] = {"GL_ARB_vertex_buffer_object",
                                 "GL_VERSION_3_3 GL_ARB_vertex_array_object",
                                 "GL_VERSION_4_6",
                                 "GL_NV_path_rendering",
                                 "GL_ARB_vertex_buffer_object GL_NV_path_rendering",
                                 "GL_ARB_bindless_texture",
                                 ""};
    for (const char* list : lists)
        answer("glewIsSupported(" + std::string(list) + ")", glewIsSupported(list), driver.hasAll(list));
    for (const char* name :
         {"GL_ARB_vertex_buffer_object", "GL_NV_path_rendering", "GL_ARB_bindless_texture"})
        answer("glewGetExtension(" + std::string(name) + ")", glewGetExtension(name), driver.has(name));

    // Has to run before the window is destroyed, since its GL calls need the window's context.
    drawAndReadBack();
    glfwDestroyWindow(window);
    glfwTerminate();
    return 0;
}
