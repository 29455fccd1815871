#include "platform/richview/model/EquationDrawing.h"

namespace {

struct TEquationDrawing
{
    TEquationMeasure measure;
    TEquationPaint paint;
};

TEquationDrawing &Drawing()
{
    static TEquationDrawing drawing;
    return drawing;
}

} // namespace

void SetEquationDrawing(TEquationMeasure measure, TEquationPaint paint)
{
    Drawing().measure = std::move(measure);
    Drawing().paint = std::move(paint);
}

const TEquationMeasure &EquationMeasure()
{
    return Drawing().measure;
}

const TEquationPaint &EquationPaint()
{
    return Drawing().paint;
}
