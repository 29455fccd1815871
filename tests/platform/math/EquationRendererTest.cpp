#include "platform/math/EquationRenderer.h"

#include "common/MathServiceSetup.h"
#include "platform/richview/model/EquationDrawing.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

int CountPixels(const QImage &image, QRgb colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += image.pixel(x, y) == colour ? 1 : 0;
        }
    }
    return count;
}

TEST(EquationRenderer, MeasuresAtTheFontAndDrawsInTheColourAsked)
{
    SKIP_WITHOUT_NODE();
    TScopedMathService service;
    TEquationRenderer renderer;
    QFont small;
    small.setPixelSize(12);
    QFont large;
    large.setPixelSize(36);
    TEquationRenderer::TMetrics a;
    TEquationRenderer::TMetrics b;
    ASSERT_TRUE(renderer.Measure(QStringLiteral("\\frac{a}{b}"), small, a));
    ASSERT_TRUE(renderer.Measure(QStringLiteral("\\frac{a}{b}"), large, b));
    EXPECT_GT(a.Width, 0);
    EXPECT_GT(a.Depth, 0); // a fraction reaches below the baseline
    EXPECT_GT(b.Width, 2 * a.Width);
    EXPECT_GT(b.Height, 2 * a.Height);

    QImage image(int(b.Width) + 2, int(b.Height + b.Depth) + 2, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        ASSERT_TRUE(renderer.Draw(&painter, QRectF(0, 0, b.Width, b.Height + b.Depth),
                                  QStringLiteral("\\frac{a}{b}"), QColor(Qt::red)));
    }
    EXPECT_GT(CountPixels(image, qRgb(255, 0, 0)), 10);
    EXPECT_EQ(CountPixels(image, qRgb(0, 0, 0)), 0);

    // mathcolor set in the equation is kept.
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        ASSERT_TRUE(renderer.Draw(&painter, QRectF(0, 0, b.Width, b.Height + b.Depth),
                                  QStringLiteral("\\color{blue}{x}"), QColor(Qt::red)));
    }
    EXPECT_GT(CountPixels(image, qRgb(0, 0, 255)), 10);
}

TEST(EquationRenderer, DocumentsDrawEquationsThroughTheRegisteredHook)
{
    SKIP_WITHOUT_NODE();
    TScopedMathService service;
    RegisterEquationDrawing();
    ASSERT_TRUE(EquationMeasure());
    QFont font;
    font.setPixelSize(20);
    TEquationBox box;
    ASSERT_TRUE(EquationMeasure()(QStringLiteral("x^2"), font, false, box));
    EXPECT_GT(box.Width, 0);
    // A fraction reaches below the baseline.
    ASSERT_TRUE(EquationMeasure()(QStringLiteral("\\frac{1}{2}"), font, true, box));
    EXPECT_GT(box.Descent, 0);
    // LaTeX that cannot be drawn answers false, so the text is shown instead.
    EXPECT_FALSE(EquationMeasure()(QStringLiteral("\\frac{"), font, false, box));
    SetEquationDrawing({}, {});
    TEquationRenderer::ReleaseShared();
}

} // namespace
