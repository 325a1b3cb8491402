// The record and its replay, fed through the recording stand-in as draw feeds it.

#include "glRecorder.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The record lives for the whole executable, so each test clears it first and sees only its own
// calls.
class GlRecorderTest : public ::testing::Test {
protected:
    void SetUp() override { glrec::reset(); }
};

TEST_F(GlRecorderTest, VerticesTakeTheColourAndNormalCurrentAtThem) {
    glColor3f(0.5f, 0.25f, 1);
    glNormal3d(1, 0, 0);
    // Appears in no primitive, but the colour and normal set before it carry into the first one.
    glVertex3d(9, 9, 9); // outside every primitive
    glBegin(GL_LINE_STRIP);
    glVertex3d(1, 2, 3);
    glColor3f(0, 1, 0);
    glNormal3d(0, 1, 0);
    glVertex3d(4, 5, 6);
    glEnd();
    glBegin(GL_POINTS);
    glVertex3d(7, 8, 9);
    glEnd();

    const std::vector<glrec::Primitive> all = glrec::primitives();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].mode, GLenum(GL_LINE_STRIP));
    ASSERT_EQ(all[0].vertices.size(), 2u);
    const glrec::Vertex& first = all[0].vertices[0];
    EXPECT_EQ(first.x, 1);
    EXPECT_EQ(first.z, 3);
    // 0.25f set before the primitive began is still current at its first vertex.
    EXPECT_EQ(first.g, 0.25f);
    EXPECT_EQ(first.nx, 1);
    const glrec::Vertex& second = all[0].vertices[1];
    EXPECT_EQ(second.r, 0);
    EXPECT_EQ(second.g, 1);
    EXPECT_EQ(second.ny, 1);
    // The state goes on into the next primitive.
    ASSERT_EQ(all[1].vertices.size(), 1u);
    EXPECT_EQ(all[1].vertices[0].g, 1);
    EXPECT_EQ(all[1].vertices[0].ny, 1);
}

// The colour is set inside a GL_LINES primitive that the filter leaves out; replay still follows
// it, so the GL_POINTS vertex gets magenta.
TEST_F(GlRecorderTest, OnePrimitiveModeFollowsTheColoursSetInTheOthers) {
    glBegin(GL_LINES);
    glColor3f(1, 0, 1);
    glVertex3d(0, 0, 0);
    glEnd();
    glBegin(GL_POINTS);
    glVertex3d(1, 1, 1);
    glEnd();

    const std::vector<glrec::Primitive> points = glrec::primitives(GL_POINTS);
    ASSERT_EQ(points.size(), 1u);
    ASSERT_EQ(points[0].vertices.size(), 1u);
    EXPECT_EQ(points[0].vertices[0].r, 1);
    EXPECT_EQ(points[0].vertices[0].g, 0);
    // No primitive of the mode asked for gives an empty result.
    EXPECT_TRUE(glrec::primitives(GL_TRIANGLES).empty());
}

// The line strip takes only x = 1, the points take 2 and 3, and x = 4 after glEnd belongs to
// neither, so there are exactly two primitives.
TEST_F(GlRecorderTest, APrimitiveLeftOpenEndsWhereTheNextBegins) {
    glBegin(GL_LINE_STRIP);
    glVertex3d(1, 0, 0);
    glBegin(GL_POINTS);
    glVertex3d(2, 0, 0);
    glVertex3d(3, 0, 0);
    glEnd();
    glVertex3d(4, 0, 0);

    const std::vector<glrec::Primitive> all = glrec::primitives();
    ASSERT_EQ(all.size(), 2u);
    ASSERT_EQ(all[0].vertices.size(), 1u);
    EXPECT_EQ(all[0].vertices[0].x, 1);
    EXPECT_EQ(all[1].mode, GLenum(GL_POINTS));
    ASSERT_EQ(all[1].vertices.size(), 2u);
    EXPECT_EQ(all[1].vertices[1].x, 3);
}

// The vector forms keep their three components, so replay fills the vertex and normal fields just
// as the scalar forms do.
TEST_F(GlRecorderTest, VectorFormsReplayAsTheirScalarForms) {
    const GLdouble normal[] = {0, 0, -1};
    const GLdouble vertex[] = {1, 2, 3};
    glBegin(GL_TRIANGLES);
    glNormal3dv(normal);
    glVertex3dv(vertex);
    glEnd();

    const std::vector<glrec::Primitive> triangles = glrec::primitives(GL_TRIANGLES);
    ASSERT_EQ(triangles.size(), 1u);
    ASSERT_EQ(triangles[0].vertices.size(), 1u);
    EXPECT_EQ(triangles[0].vertices[0].y, 2);
    EXPECT_EQ(triangles[0].vertices[0].nz, -1);
}

// A lone glEnd is kept as a call with no values. glPolygonMode keeps two, so at(2) throws although
// Args has room for three.
TEST_F(GlRecorderTest, CallsKeepTheirNameAndValues) {
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glEnd();

    EXPECT_EQ(glrec::names(), (std::vector<std::string>{"glPolygonMode", "glEnd"}));
    const std::vector<glrec::Call>& calls = glrec::calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].name, "glPolygonMode");
    // Names compare in full, so a prefix does not match.
    EXPECT_NE(calls[0].name, "glPolygon");
    ASSERT_EQ(calls[0].args.size(), 2u);
    EXPECT_EQ(calls[0].args.at(1), double(GL_LINE));
    EXPECT_THROW(calls[0].args.at(2), std::out_of_range);
    EXPECT_TRUE(calls[1].args.empty());
    EXPECT_THROW(calls[1].args.at(0), std::out_of_range);
    EXPECT_EQ(glrec::finalState().polygonMode, GLenum(GL_LINE));
}

// Args compare by the values kept, count included.
TEST(GlRecorderArgsTest, CompareAsFarAsTheyAreKept) {
    EXPECT_TRUE((glrec::Args{1, 2} == glrec::Args{1, 2}));
    EXPECT_TRUE((glrec::Args{1, 2} != glrec::Args{1, 3}));
    EXPECT_TRUE((glrec::Args{1} != glrec::Args{1, 0}));
    EXPECT_TRUE((glrec::Args{} == glrec::Args{}));
}

} // namespace
