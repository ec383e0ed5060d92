#include <cmath>

#include <gtest/gtest.h>
#include <glm/gtc/constants.hpp>

#include "engine/render/ImageGeometry.h"

namespace sn {
namespace {

float Area(const std::vector<UiPoint>& pts) {
    float a = 0.0f;
    for (size_t i = 0; i + 2 < pts.size(); i += 3) {
        glm::vec2 u = pts[i + 1].position - pts[i].position, v = pts[i + 2].position - pts[i].position;
        a += 0.5f * (u.x * v.y - u.y * v.x);  // signed: counter-clockwise is positive
    }
    return a;
}

glm::vec2 Centroid(const std::vector<UiPoint>& pts) {
    glm::vec2 sum{0.0f};
    float total = 0.0f;
    for (size_t i = 0; i + 2 < pts.size(); i += 3) {
        glm::vec2 u = pts[i + 1].position - pts[i].position, v = pts[i + 2].position - pts[i].position;
        float a = 0.5f * std::abs(u.x * v.y - u.y * v.x);
        sum += a * (pts[i].position + pts[i + 1].position + pts[i + 2].position) / 3.0f;
        total += a;
    }
    return total > 0.0f ? sum / total : glm::vec2(0.0f);
}

struct RadialCase {
    float amount;
    int origin;
    bool clockwise;
    glm::vec2 centroidSide;   // the sign the centroid has on each axis (0: on the axis)
    float areaShare = -1.0f;  // when the sweep does not end on a multiple of 45 degrees
};

TEST(ImageGeometry, RadialFillCoversTheSweptShareFromItsOrigin) {
    // A 200 x 100 rectangle centred on the origin; y is up, so clockwise from the bottom turns left.
    const glm::vec2 lo{-100, -50}, hi{100, 50};
    const RadialCase cases[] = {
        {0.25f, 0, true, {-1, -1}},   // bottom, clockwise: the lower-left quarter
        {0.25f, 0, false, {1, -1}},   // bottom, counter-clockwise: lower right
        {0.25f, 2, true, {1, 1}},     // top, clockwise: upper right
        {0.25f, 1, true, {1, -1}},    // right, clockwise: lower right
        {0.25f, 3, false, {-1, -1}},  // left, counter-clockwise: lower left
        {0.5f, 2, true, {1, 0}},      // top, clockwise, half: the right half
        {0.125f, 0, true, {-1, -1}},
        // The sweep is by angle: 288 degrees from the right passes three corners and ends 18
        // degrees past the bottom, a triangle of tan(18) / 2 of a unit square's quarter side.
        {0.8f, 1, false, {0, 0}, (3.0f + 0.5f * std::tan(glm::radians(18.0f))) / 4.0f},
    };
    for (const RadialCase& c : cases) {
        std::vector<UiPoint> pts;
        ImageGeometry::Filled(lo, hi, Image::FillMethod::Radial360, c.amount, c.origin, c.clockwise, pts);
        SCOPED_TRACE(testing::Message()
                     << "amount " << c.amount << " origin " << c.origin << " cw " << c.clockwise);
        EXPECT_NEAR(Area(pts), 200.0f * 100.0f * (c.areaShare >= 0.0f ? c.areaShare : c.amount), 1.0f);
        glm::vec2 centroid = Centroid(pts);
        for (int a = 0; a < 2; ++a) {
            if (c.centroidSide[a] == 0.0f || c.amount > 0.5f) continue;
            EXPECT_GT(centroid[a] * c.centroidSide[a], 1.0f) << "axis " << a;
        }
        for (const UiPoint& p : pts) {
            EXPECT_GE(p.position.x, lo.x - 1e-3f);
            EXPECT_LE(p.position.y, hi.y + 1e-3f);
            // Texture coordinates follow the position across the rectangle.
            EXPECT_NEAR(p.uv.x, (p.position.x - lo.x) / 200.0f, 1e-4f);
            EXPECT_NEAR(p.uv.y, (p.position.y - lo.y) / 100.0f, 1e-4f);
        }
    }
    std::vector<UiPoint> none, all;
    ImageGeometry::Filled(lo, hi, Image::FillMethod::Radial360, 0.0f, 0, true, none);
    ImageGeometry::Filled(lo, hi, Image::FillMethod::Radial360, 1.5f, 0, true, all);
    EXPECT_TRUE(none.empty());
    EXPECT_NEAR(Area(all), 20000.0f, 1e-2f);
}

TEST(ImageGeometry, LinearFillsCutFromTheOriginSide) {
    std::vector<UiPoint> left, right, top;
    ImageGeometry::Filled({0, 0}, {100, 40}, Image::FillMethod::Horizontal, 0.3f, 0, true, left);
    ImageGeometry::Filled({0, 0}, {100, 40}, Image::FillMethod::Horizontal, 0.3f, 1, true, right);
    ImageGeometry::Filled({0, 0}, {100, 40}, Image::FillMethod::Vertical, 0.25f, 1, true, top);
    auto range = [](const std::vector<UiPoint>& pts, int axis, float& mn, float& mx, float& uvMn) {
        mn = 1e9f;
        mx = -1e9f;
        uvMn = 1e9f;
        for (auto& p : pts) {
            mn = std::min(mn, p.position[axis]);
            mx = std::max(mx, p.position[axis]);
            uvMn = std::min(uvMn, p.uv[axis]);
        }
    };
    float mn, mx, uv;
    range(left, 0, mn, mx, uv);
    EXPECT_FLOAT_EQ(mn, 0.0f);
    EXPECT_FLOAT_EQ(mx, 30.0f);
    range(right, 0, mn, mx, uv);
    EXPECT_FLOAT_EQ(mn, 70.0f);
    EXPECT_FLOAT_EQ(mx, 100.0f);
    EXPECT_FLOAT_EQ(uv, 0.7f);  // the picture is cut, not squeezed
    range(top, 1, mn, mx, uv);
    EXPECT_FLOAT_EQ(mn, 30.0f);
    EXPECT_FLOAT_EQ(mx, 40.0f);
}

TEST(ImageGeometry, SlicedCornersKeepTheirSizeAndShrinkWhenTheyMustFit) {
    std::vector<UiPoint> big, small;
    const glm::vec4 border{10, 10, 10, 10}, uvBorder{0.25f, 0.25f, 0.25f, 0.25f};
    ImageGeometry::Sliced({0, 0}, {200, 100}, border, uvBorder, big);
    EXPECT_EQ(big.size(), 9u * 6u);
    EXPECT_NEAR(Area(big), 20000.0f, 1e-2f);
    bool cornerFound = false;
    for (size_t i = 0; i < big.size(); i += 6) {
        // The bottom-left piece spans exactly the border and the border's share of the picture.
        if (big[i].position == glm::vec2(0, 0)) {
            cornerFound = true;
            EXPECT_EQ(big[i + 2].position, glm::vec2(10, 10));
            EXPECT_EQ(big[i + 2].uv, glm::vec2(0.25f, 0.25f));
        }
    }
    EXPECT_TRUE(cornerFound);
    // 12 units wide with 10 + 10 of border: both borders become 6, the middle column vanishes.
    ImageGeometry::Sliced({0, 0}, {12, 100}, border, uvBorder, small);
    EXPECT_EQ(small.size(), 6u * 6u);
    EXPECT_NEAR(Area(small), 1200.0f, 1e-2f);
}

TEST(ImageGeometry, ABorderedBarFillsByGrowingWithRoundEnds) {
    Image image;
    image.sprite = Sprite{"Builtin/RoundRect", {64, 64}, glm::vec4(24)};
    image.type = Image::Type::Filled;
    image.fillMethod = Image::FillMethod::Horizontal;
    image.fillAmount = 0.5f;
    std::vector<UiPoint> pts;
    ImageGeometry::Build(image, {0, 0}, {400, 40}, pts);
    float mx = 0.0f, maxU = 0.0f;
    for (auto& p : pts) {
        mx = std::max(mx, p.position.x);
        maxU = std::max(maxU, p.uv.x);
    }
    EXPECT_FLOAT_EQ(mx, 200.0f);
    EXPECT_FLOAT_EQ(maxU, 1.0f);  // the right end shows the picture's own right edge
    image.fillAmount = 0.0f;
    pts.clear();
    ImageGeometry::Build(image, {0, 0}, {400, 40}, pts);
    EXPECT_TRUE(pts.empty());
}

TEST(ImageGeometry, PreservedAspectCentresThePicture) {
    glm::vec2 lo{0, 0}, hi{300, 100};
    ImageGeometry::FitAspect(lo, hi, 1.0f);
    EXPECT_EQ(lo, glm::vec2(100, 0));
    EXPECT_EQ(hi, glm::vec2(200, 100));
}

}  // namespace
}  // namespace sn
