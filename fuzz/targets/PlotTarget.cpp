#include "FuzzEntries.h"
#include "graphics/MathFunctions.h"

#include <cmath>
#include <limits>

// The graph tool's function text: compiled once, then evaluated as the renderer does, with
// no value for x and over a run of values that includes the awkward ones.
bool FuzzPlot(const QByteArray &file)
{
    TMathFunctions functions;
    functions.SetEquation(QString::fromUtf8(file));
    if (functions.Equation().isEmpty()) {
        return !functions.LastError().isEmpty();
    }
    const double xs[] = {0,
                         1,
                         -1,
                         0.5,
                         M_PI / 2,
                         1e308,
                         -1e308,
                         std::numeric_limits<double>::denorm_min(),
                         std::numeric_limits<double>::infinity(),
                         std::numeric_limits<double>::quiet_NaN()};
    bool valid = true;
    functions.Evaluate(valid);
    if (!valid && functions.LastError().isEmpty()) {
        return false;
    }
    for (double x : xs) {
        functions.SetX(x);
        functions.Evaluate(valid);
        if (!valid && functions.LastError().isEmpty()) {
            return false;
        }
    }
    return true;
}
