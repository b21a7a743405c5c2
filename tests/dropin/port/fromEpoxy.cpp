// A small GLEW program: a GLFW window, glewInit, a version check, and a triangle
// drawn from a vertex array object, a buffer and shaders, its middle read back.
// withGlExtension.cpp and withEpoxy.cpp are its ports; the README counts the lines
// each changed.
#include <glExtension/gl.h>

#include <GLFW/glfw3.h>

#include <cstdio>
#include <cstring>

// Location 0 is fixed in the shader, so main can set up attribute 0 without looking it up or
// binding it.
static const char* vertexSource = "#version 330\n"
                                  "layout(location = 0) in vec2 position;\n"
                                  "void main() { gl_Position = vec4(position, 0.0, 1.0); }\n";
// A constant colour makes the expected pixel easy to tell: 255, then 127 or 128 for the 0.5, then
// 0.
static const char* fragmentSource = "#version 330\n"
                                    "out vec4 colour;\n"
                                    "void main() { colour = vec4(1.0, 0.5, 0.0, 1.0); }\n";

static GLuint compile(GLenum type, const char* source)
{
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

int main(int argc, char** argv)
{
    if (!glfwInit())
        return 1;
    // The hints must come before glfwCreateWindow, which reads them.
    if (argc > 1 && std::strcmp(argv[1], "core") == 0) {
        glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
        glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    }
    GLFWwindow* window = glfwCreateWindow(64, 64, "triangle", nullptr, nullptr);
    if (!window)
        return 1;
    glfwMakeContextCurrent(window);
    // Needs the context made current just above. The version test guards the shaders, which are
    // written in GLSL 3.30.
    if (!glExtensionInit() || !glExtensionIsSupported("GL_VERSION_3_3"))
        return 1;

    const GLfloat vertices[] = {-0.8f, -0.8f, 0.8f, -0.8f, 0.0f, 0.8f};
    GLuint vertexArray, buffer;
    // The core profile requires a bound vertex array object before attributes are set, so it comes
    // ahead of the buffer.
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof vertices, vertices, GL_STATIC_DRAW);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(0);
    GLuint program = glCreateProgram();
    glAttachShader(program, compile(GL_VERTEX_SHADER, vertexSource));
    glAttachShader(program, compile(GL_FRAGMENT_SHADER, fragmentSource));
    glLinkProgram(program);
    glUseProgram(program);

    glViewport(0, 0, 64, 64);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    GLubyte middle[4];
    // Nothing swaps the buffers, so the drawing is read from the back one.
    glReadBuffer(GL_BACK);
    // Halfway up, the triangle spans about -0.4 to 0.4, or pixels 19 to 45, so (32, 32) is well
    // inside it.
    glReadPixels(32, 32, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, middle);
    std::printf("%u %u %u\n", middle[0], middle[1], middle[2]);

    // The objects are deleted while their context still exists; glfwTerminate destroys the window
    // and the context with it.
    glDeleteProgram(program);
    glDeleteBuffers(1, &buffer);
    glDeleteVertexArrays(1, &vertexArray);
    glfwTerminate();
    return 0;
}
