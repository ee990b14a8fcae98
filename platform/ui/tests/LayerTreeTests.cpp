#include "UiTest.hpp"

#include "ui/layers/Layer.hpp"
#include "ui/layers/ShapeLayers.hpp"

namespace kartova::ui {
namespace {

class LayerTreeTest : public test::UiTest {};

std::vector<std::string> names(const Layer& layer) {
    std::vector<std::string> out;
    for (const auto& l : layer.sublayers()) out.push_back(l->name());
    return out;
}

std::shared_ptr<Layer> named(const char* name) {
    auto l = Layer::create();
    l->setName(name);
    return l;
}

TEST_F(LayerTreeTest, InsertMoveReplaceAndRemove) {
    auto root = named("root");
    auto a = named("a"), b = named("b"), c = named("c"), d = named("d");
    root->addSublayer(a);
    root->addSublayer(b);
    root->insertSublayer(c, 0);
    EXPECT_EQ(names(*root), (std::vector<std::string>{"c", "a", "b"}));
    root->insertSublayer(c, 99);  // moves, index clamped
    EXPECT_EQ(names(*root), (std::vector<std::string>{"a", "b", "c"}));
    root->insertSublayerBelow(c, a.get());
    EXPECT_EQ(names(*root), (std::vector<std::string>{"c", "a", "b"}));
    root->insertSublayerAbove(c, b.get());
    EXPECT_EQ(names(*root), (std::vector<std::string>{"a", "b", "c"}));
    root->replaceSublayer(b.get(), d);
    EXPECT_EQ(names(*root), (std::vector<std::string>{"a", "d", "c"}));
    EXPECT_EQ(b->superlayer(), nullptr);
    a->addSublayer(c);  // reparenting takes it out of the old parent
    EXPECT_EQ(names(*root), (std::vector<std::string>{"a", "d"}));
    EXPECT_EQ(c->superlayer(), a.get());
    EXPECT_EQ(root->findNamed("c"), c.get());
    c->removeFromSuperlayer();
    EXPECT_TRUE(a->sublayers().empty());
}

TEST_F(LayerTreeTest, FrameFollowsPositionAnchorAndTransform) {
    auto l = Layer::create();
    l->setFrame({10, 20, 100, 40});
    EXPECT_EQ(l->position(), (Point{60, 40}));
    EXPECT_EQ(l->bounds(), (Rect{0, 0, 100, 40}));
    l->setAnchorPoint({0, 0});  // the position stays; the frame moves
    EXPECT_EQ(l->frame(), (Rect{60, 40, 100, 40}));
    l->setTransform(Transform3D::scale(2, 0.5));
    EXPECT_EQ(l->frame(), (Rect{60, 40, 200, 20}));
    // Converting through a parent whose bounds origin is scrolled.
    auto parent = Layer::create();
    parent->setFrame({0, 0, 300, 300});
    parent->setBounds({0, 100, 300, 300});
    parent->addSublayer(l);
    EXPECT_EQ(l->convertPoint({0, 0}, nullptr), (Point{60, -60}));
    EXPECT_EQ(parent->convertPointFrom({60, -60}, nullptr), (Point{60, 40}));
}

TEST_F(LayerTreeTest, KeyPathsReadAndWriteSubValues) {
    auto l = Layer::create();
    l->setValue("position.x", 5.0);
    l->setValue("bounds.size", Size{30, 40});
    l->setValue("transform.scale", 2.0);
    l->setValue("transform.rotation.z", kPi / 2);
    EXPECT_EQ(l->position().x, 5);
    EXPECT_EQ(l->bounds().size, (Size{30, 40}));
    EXPECT_NEAR(std::get<double>(l->value("transform.scale.x")), 2, 1e-12);
    EXPECT_NEAR(std::get<double>(l->value("transform.rotation.z")), kPi / 2, 1e-12);
    EXPECT_FALSE(l->setValue("noSuchKey", 1.0));
    EXPECT_FALSE(l->setValue("opacity", Point{1, 1}));  // wrong kind
    auto shape = ShapeLayer::create();
    EXPECT_TRUE(shape->setValue("strokeEnd", 0.5));
    EXPECT_EQ(shape->strokeEnd(), 0.5);
    EXPECT_EQ(std::get<Color>(shape->value("fillColor")), Color::black());
}

TEST_F(LayerTreeTest, GradientColoursReplicatorInstancesAndMasks) {
    auto gradient = GradientLayer::create();
    gradient->setColors({Color::clear(), Color::black(), Color::black(), Color::clear()});
    gradient->setLocations({0, 0.1, 0.9, 1});
    EXPECT_NEAR(gradient->colorAt(0.05).alpha, 0.5, 1e-9);
    EXPECT_EQ(gradient->colorAt(0.5), Color::black());
    EXPECT_EQ(gradient->colorAt(2), Color::clear());
    auto host = Layer::create();
    host->setMask(gradient);
    EXPECT_EQ(host->mask(), gradient);
    EXPECT_EQ(gradient->superlayer(), host.get());  // lives in the host's space
    EXPECT_TRUE(host->sublayers().empty());

    auto replicator = ReplicatorLayer::create();
    replicator->setInstanceCount(3);
    replicator->setInstanceTransform(Transform3D::translation(-50, 0));
    EXPECT_EQ(replicator->transformOfInstance(2).m41, -100);
}

TEST_F(LayerTreeTest, PathsBoundsContainmentAndBlending) {
    const Path rounded = Path::roundedRect({0, 0, 100, 50}, 10);
    EXPECT_TRUE(nearlyEqual(rounded.bounds(), Rect{0, 0, 100, 50}, 1e-6));
    EXPECT_TRUE(rounded.contains({50, 25}));
    EXPECT_FALSE(rounded.contains({1, 1}));  // cut off by the corner
    const Path a = Path::rect({0, 0, 10, 10});
    const Path b = Path::rect({0, 0, 20, 20});
    EXPECT_EQ(Path::interpolate(a, b, 0.5), Path::rect({0, 0, 15, 15}));
    EXPECT_EQ(Path::interpolate(a, rounded, 0.5), rounded);  // different shapes do not blend
}

TEST_F(LayerTreeTest, PathsRoundOnlyTheCornersAsked) {
    const Rect r{0, 0, 100, 50};
    struct Case {
        unsigned corners;
        bool topLeftCut, topRightCut, bottomLeftCut, bottomRightCut;
    };
    for (const Case& c : {Case{Path::bottomLeft | Path::bottomRight, false, false, true, true},
                          Case{Path::topLeft | Path::topRight, true, true, false, false},
                          Case{Path::allCorners, true, true, true, true}, Case{0, false, false, false, false}}) {
        const Path p = Path::roundedRect(r, c.corners, 10);
        EXPECT_TRUE(nearlyEqual(p.bounds(), r, 1e-6));
        EXPECT_EQ(!p.contains({1, 1}), c.topLeftCut) << c.corners;
        EXPECT_EQ(!p.contains({99, 1}), c.topRightCut) << c.corners;
        EXPECT_EQ(!p.contains({1, 49}), c.bottomLeftCut) << c.corners;
        EXPECT_EQ(!p.contains({99, 49}), c.bottomRightCut) << c.corners;
        EXPECT_TRUE(p.contains({50, 25}));
    }
    // A radius beyond half the shorter side is clamped, as for all corners.
    EXPECT_FALSE(Path::roundedRect(r, Path::topLeft, 80).contains({2, 2}));
    EXPECT_TRUE(Path::roundedRect(r, Path::topLeft, 80).contains({98, 48}));
}

}  // namespace
}  // namespace kartova::ui
