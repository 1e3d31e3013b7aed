/*
 * Draws a red block into an offscreen OpenGL context, reads the pixels back as an image and sends
 * that image through a PNG file. The context comes first because the shader build, the drawing and
 * the readback all run on it. Pixel checks on the image settle which way up the rows are, and the
 * PNG read must then return the same bytes.
 */
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "runtime/GlContext.h"
#include "runtime/GlProgram.h"
#include "runtime/Image.h"
#include "tests/support/TempFolder.h"

namespace rt {
namespace {

// A red triangle covering the right half's middle, on a grey clear, read back and through a PNG.
TEST(OffscreenContext, DrawsReadsBackTopDownAndSavesPng) {
    std::string error;
    auto gl = GlContext::CreateOffscreen(64, 32, error);
    ASSERT_NE(gl, nullptr) << error;
    EXPECT_TRUE(gl->offscreen());
    EXPECT_EQ(gl->width(), 64);

    GlProgram program;
    ASSERT_TRUE(program.Build("flat",
                              "#version 330 core\nlayout(location=0) in vec2 p;"
                              "void main(){gl_Position=vec4(p,0,1);}",
                              "#version 330 core\nout vec4 c;void main(){c=vec4(1,0,0,1);}", error))
        << error;
    // A failed build must put the program's label and the failing stage into the error text.
    GlProgram broken;
    EXPECT_FALSE(broken.Build("broken", "#version 330 core\nvoid main(){", "", error));
    EXPECT_NE(error.find("broken: vertex shader"), std::string::npos) << error;

    glBindFramebuffer(GL_FRAMEBUFFER, gl->screenFramebuffer());
    glViewport(0, 0, 64, 32);
    glClearColor(0.5f, 0.5f, 0.5f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Upper half of the screen only (y from 0 to 1 in clip space).
    const float quad[] = {-1, 0, 1, 0, 1, 1, -1, 0, 1, 1, -1, 1};
    // Core-profile OpenGL draws nothing without a bound vertex array, so one is made even for a
    // single buffer.
    GLuint vao = 0, vbo = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    program.Use();
    glDrawArrays(GL_TRIANGLES, 0, 6);
    Image img = ReadFramebuffer(gl->screenFramebuffer(), 64, 32);
    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);

    // Row 4 of 32 lies at clip y = 1 - 2 * 4.5 / 32, about 0.72, inside the quad; row 28 lies at
    // about -0.78, outside it.
    EXPECT_EQ(img.pixel(32, 4)[0], 255);  // top rows are red
    EXPECT_EQ(img.pixel(32, 4)[1], 0);
    EXPECT_NEAR(img.pixel(32, 28)[0], 128, 1);  // bottom rows are the grey clear

    const eng::test::TempFolder folder("offscreen");
    ASSERT_FALSE(folder.path().empty());
    const auto path = (folder.path() / "drawn.png").string();
    ASSERT_TRUE(WritePng(path, img, error)) << error;
    Image back;
    ASSERT_TRUE(ReadPng(path, back, error)) << error;
    EXPECT_EQ(back.rgba, img.rgba);
    std::remove(path.c_str());
    // With the file gone the same read has to report failure.
    EXPECT_FALSE(ReadPng(path, back, error));
}

}  // namespace
}  // namespace rt
