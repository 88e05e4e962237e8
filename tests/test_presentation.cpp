#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "core/presentation.h"

namespace tivorel {
namespace {

// Returns the scripted values in turn and records how often it was stirred.
class ScriptedSource final : public RandomSource {
public:
    explicit ScriptedSource(std::deque<double> values) : values_(std::move(values)) {}
    void stir() override { ++stirs; }
    double next_uniform() override {
        if (values_.empty()) {
            ADD_FAILURE() << "a draw more than scripted";
            return 0;
        }
        const double value = values_.front();
        values_.pop_front();
        return value;
    }
    std::size_t left_over() const { return values_.size(); }
    int stirs = 0;

private:
    std::deque<double> values_;
};

// A mode screen that writes down every operation the presentation step makes.
class RecordingScreen final : public PresentationScreen {
public:
    Level current_level = 1;
    CalibrationTexts texts{"300", "61", "61"};
    std::string mark = ".";
    bool captions = true;
    Crowding presentation = Crowding::single;
    std::vector<std::string> log;
    std::array<bool, 4> visible{};

    Level level() const override { return current_level; }
    Crowding crowding() const override { return presentation; }
    CalibrationTexts calibration_texts() const override { return texts; }
    std::string decimal_mark() const override { return mark; }
    void set_distance_text(const std::string& text) override { log.push_back("distance " + text); }
    bool has_level_captions() const override { return captions; }
    void set_level_caption(LevelCaption caption, const std::string& text) override {
        log.push_back(name(caption) + " = " + text);
    }
    void show_level_caption(LevelCaption caption) override { log.push_back("show " + name(caption)); }
    void hide_image(Orientation image) override {
        visible[image] = false;
        log.push_back("hide " + std::to_string(image));
    }
    void set_image_height(Orientation image, float twips) override { record("height", image, twips); }
    void set_image_width(Orientation image, float twips) override { record("width", image, twips); }
    void set_image_left(Orientation image, float twips) override { record("left", image, twips); }
    void set_image_top(Orientation image, float twips) override { record("top", image, twips); }
    void show_image(Orientation image) override {
        visible[image] = true;
        log.push_back("show " + std::to_string(image));
    }
    void hide_flankers() override { log.push_back("hide flankers"); }
    void show_flankers(const FlankerOrientations& orientations, const OptotypeGeometry& optotype) override {
        char line[96];
        std::snprintf(line, sizeof line, "flankers %d %d %d %d beside %.4f %.4f %.4f %.4f", orientations[0],
                      orientations[1], orientations[2], orientations[3], static_cast<double>(optotype.height),
                      static_cast<double>(optotype.width), static_cast<double>(optotype.left),
                      static_cast<double>(optotype.top));
        log.emplace_back(line);
    }
    void beep() override { log.push_back("beep"); }

    int visible_count() const { return static_cast<int>(std::count(visible.begin(), visible.end(), true)); }

private:
    static std::string name(LevelCaption caption) {
        return caption == LevelCaption::logmar ? "Label7" : "Label11";
    }
    void record(const char* what, Orientation image, float twips) {
        char line[64];
        std::snprintf(line, sizeof line, "%s %d %.4f", what, image, static_cast<double>(twips));
        log.emplace_back(line);
    }
};

TEST(DrawOrientation, RedrawsWhileTheDrawEqualsTheLastOrientation) {
    // 0.3 selects right (1), which was shown last; 0.9 selects left.
    ScriptedSource source({0.3, 0.26, 0.49, 0.9});
    EXPECT_EQ(draw_orientation(kRight, source), kLeft);
    EXPECT_EQ(source.stirs, 4);
}

TEST(DrawOrientation, QuartersOfTheUnitIntervalSelectTheFourOpenings) {
    const struct {
        double r;
        Orientation expected;
    } rows[] = {{0.0, kUp},   {0.2499, kUp},   {0.25, kRight}, {0.4999, kRight},
                {0.5, kDown}, {0.7499, kDown}, {0.75, kLeft},  {0.999999, kLeft}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.r);
        // The last orientation is one that the row does not select.
        const Orientation zenkai = row.expected == kUp ? kDown : kUp;
        ScriptedSource source({row.r});
        EXPECT_EQ(draw_orientation(zenkai, source), row.expected);
    }
}

TEST(DrawOrientation, TheThreeOtherOrientationsComeEquallyOften) {
    ClockedRandomSource source(12345, [] { return std::uint64_t{42}; });
    constexpr int kDraws = 30000;
    for (Orientation zenkai = kUp; zenkai <= kLeft; ++zenkai) {
        std::array<int, 4> counts{};
        for (int i = 0; i < kDraws; ++i) {
            ++counts[draw_orientation(zenkai, source)];
        }
        EXPECT_EQ(counts[zenkai], 0);
        for (Orientation other = kUp; other <= kLeft; ++other) {
            if (other != zenkai) {
                // 10000 expected; five standard deviations is about 408.
                EXPECT_NEAR(counts[other], kDraws / 3, 450) << "orientation " << other;
            }
        }
    }
}

TEST(ClockedRandomSource, StirringAtTheSameClockReadingDoesNotRepeatValues) {
    ClockedRandomSource source(7, [] { return std::uint64_t{1000}; });
    source.stir();
    const double first = source.next_uniform();
    source.stir();
    const double second = source.next_uniform();
    EXPECT_NE(first, second);

    ClockedRandomSource same_seed(7, [] { return std::uint64_t{1000}; });
    same_seed.stir();
    EXPECT_EQ(same_seed.next_uniform(), first);
}

TEST(ClockedRandomSource, ValuesStayInTheUnitInterval) {
    ClockedRandomSource source;
    for (int i = 0; i < 100000; ++i) {
        const double r = source.next_uniform();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
    }
}

TEST(PreparePresentation, BuildsTheTextsGeometryAndOrientationOfTheLevel) {
    ScriptedSource source({0.6});
    const auto presentation = prepare_presentation(1, {"300.0", "61", "61"}, kUp, source);
    ASSERT_TRUE(presentation.has_value());
    EXPECT_EQ(presentation->distance_text, "300.0");
    EXPECT_EQ(presentation->logmar_label, "logMAR 1.0");
    EXPECT_EQ(presentation->decimal_label, "（小数視力 0.10）");
    EXPECT_EQ(presentation->orientation, kDown);
    EXPECT_NEAR(presentation->geometry.height, 2565.4426f, 1e-4);
    EXPECT_NEAR(presentation->geometry.left, 4417.2788f, 1e-4);

    ScriptedSource again({0.1});
    const auto level11 = prepare_presentation(11, {"300", "61", "61"}, kLeft, again, ",");
    ASSERT_TRUE(level11.has_value());
    EXPECT_EQ(level11->logmar_label, "logMAR 0,0");
    EXPECT_EQ(level11->decimal_label, "（小数視力 1,00）");
    EXPECT_NEAR(level11->geometry.width, 256.5443f, 1e-4);
}

TEST(Hyoji, AppliesThePresentationInItsFixedOrder) {
    RecordingScreen screen;
    PresentationState state;  // zenkai 0: the upward E counts as shown last
    // Two draws of the upward E are thrown away before the one to the left is taken.
    ScriptedSource source({0.1, 0.2, 0.8});

    ASSERT_TRUE(hyoji(screen, state, source).has_value());

    const std::vector<std::string> expected = {
        "distance 300",
        "Label7 = logMAR 1.0",
        "show Label7",
        "Label11 = （小数視力 0.10）",
        "show Label11",
        "hide 0",
        "hide 1",
        "hide 2",
        "hide 3",
        "height 3 2565.4426",
        "width 3 2565.4426",
        "left 3 4417.2788",
        "top 3 3817.2788",
        "show 3",
        "beep",
    };
    EXPECT_EQ(screen.log, expected);
    EXPECT_EQ(state.houkou, kLeft);
    EXPECT_EQ(state.zenkai, kLeft);
    EXPECT_EQ(source.stirs, 3);
}

TEST(Hyoji, ACrowdedPresentationShowsTheFlankersBesideTheOptotypeBeforeTheBeep) {
    RecordingScreen screen;
    screen.presentation = Crowding::crowded;
    PresentationState state;
    // The optotype first (a repeat of the upward E thrown away), then the flankers left, right,
    // above and below; a flanker's draw of 1 selects nothing and is drawn again.
    ScriptedSource source({0.1, 0.8, 0.8, 1.0, 0.3, 0.0, 0.5});

    ASSERT_TRUE(hyoji(screen, state, source).has_value());

    const std::vector<std::string> expected = {
        "distance 300",
        "Label7 = logMAR 1.0",
        "show Label7",
        "Label11 = （小数視力 0.10）",
        "show Label11",
        "hide 0",
        "hide 1",
        "hide 2",
        "hide 3",
        "hide flankers",
        "height 3 2565.4426",
        "width 3 2565.4426",
        "left 3 4417.2788",
        "top 3 3817.2788",
        "show 3",
        "flankers 3 1 0 2 beside 2565.4426 2565.4426 4417.2788 3817.2788",
        "beep",
    };
    EXPECT_EQ(screen.log, expected);
    EXPECT_EQ(state.zenkai, kLeft);
    EXPECT_EQ(source.left_over(), 0u);
    // The flankers' draws take no stir: the optotype's two draws took the only two.
    EXPECT_EQ(source.stirs, 2);
}

TEST(Hyoji, ASinglePresentationDrawsForTheOptotypeAlone) {
    RecordingScreen screen;
    PresentationState state;
    ScriptedSource source({0.1, 0.8, 0.3});

    ASSERT_TRUE(hyoji(screen, state, source).has_value());

    EXPECT_EQ(state.houkou, kLeft);
    EXPECT_EQ(source.left_over(), 1u);
    EXPECT_EQ(std::count(screen.log.begin(), screen.log.end(), "hide flankers"), 0);
    EXPECT_EQ(presentation_name(Crowding::single), "字ひとつ");
    EXPECT_EQ(presentation_name(Crowding::crowded), "字づまり");
}

// Whatever the optotype opens toward, each flanker opens each way a quarter of the time, and the
// optotype itself still never repeats the last one.
TEST(PreparePresentation, FlankersAreIndependentOfTheOptotype) {
    ClockedRandomSource source(4321, [] { return std::uint64_t{17}; });
    constexpr int kPresentations = 48000;
    // counts[flank][optotype][flanker]
    std::array<std::array<std::array<int, 4>, 4>, kFlankCount> counts{};
    std::array<int, 4> optotypes{};
    Orientation zenkai = kUp;
    for (int i = 0; i < kPresentations; ++i) {
        const auto presentation = prepare_presentation(1, {"300", "61", "61"}, zenkai, source, kFullStop,
                                                       ChartLines::logmar, Crowding::crowded);
        ASSERT_TRUE(presentation.has_value() && presentation->flankers.has_value());
        ASSERT_NE(presentation->orientation, zenkai);
        zenkai = presentation->orientation;
        ++optotypes[zenkai];
        for (int flank = 0; flank < kFlankCount; ++flank) {
            ++counts[flank][zenkai][(*presentation->flankers)[flank]];
        }
    }
    for (int flank = 0; flank < kFlankCount; ++flank) {
        for (Orientation optotype = kUp; optotype <= kLeft; ++optotype) {
            // About 3000 in each cell; five standard deviations of a quarter are about 240.
            const int expected = optotypes[optotype] / 4;
            for (Orientation flanker = kUp; flanker <= kLeft; ++flanker) {
                EXPECT_NEAR(counts[flank][optotype][flanker], expected, 240)
                    << "flank " << flank << ", optotype " << optotype << ", flanker " << flanker;
            }
        }
    }
}

TEST(Hyoji, TheMeasurementScreenGetsNoLevelCaptions) {
    RecordingScreen screen;
    screen.captions = false;
    screen.current_level = 11;
    PresentationState state{kRight, kRight};
    ScriptedSource source({0.0});

    ASSERT_TRUE(hyoji(screen, state, source).has_value());

    EXPECT_EQ(screen.log.front(), "distance 300");
    EXPECT_EQ(screen.log.at(1), "hide 0");
    EXPECT_EQ(screen.log.back(), "beep");
    EXPECT_EQ(std::count(screen.log.begin(), screen.log.end(), "beep"), 1);
    EXPECT_EQ(screen.visible_count(), 1);
    EXPECT_TRUE(screen.visible[kUp]);
}

TEST(Hyoji, SuccessivePresentationsNeverRepeatTheOrientation) {
    RecordingScreen screen;
    PresentationState state;
    ClockedRandomSource source(99, [] { return std::uint64_t{5}; });
    Orientation previous = state.zenkai;
    for (int i = 0; i < 200; ++i) {
        screen.current_level = static_cast<Level>(1 + i % 11);
        ASSERT_TRUE(hyoji(screen, state, source).has_value());
        EXPECT_NE(state.houkou, previous);
        EXPECT_EQ(state.zenkai, state.houkou);
        EXPECT_EQ(screen.visible_count(), 1);
        EXPECT_TRUE(screen.visible[state.houkou]);
        previous = state.houkou;
    }
}

TEST(Hyoji, AnUnusableCalibrationTextChangesNothing) {
    const CalibrationTexts bad_texts[] = {{"", "61", "61"},
                                          {"300", "abc", "61"},
                                          {"300", "61", "0"},
                                          {"-5", "61", "61"},
                                          {"1e309", "61", "61"}};
    for (const auto& texts : bad_texts) {
        SCOPED_TRACE(texts.distance + " " + texts.vertical + " " + texts.horizontal);
        RecordingScreen screen;
        screen.texts = texts;
        PresentationState state{kDown, kDown};
        ScriptedSource source({0.1});

        const auto outcome = hyoji(screen, state, source);

        ASSERT_FALSE(outcome.has_value());
        EXPECT_TRUE(screen.log.empty());
        EXPECT_EQ(state.houkou, kDown);
        EXPECT_EQ(state.zenkai, kDown);
    }
}

}  // namespace
}  // namespace tivorel
