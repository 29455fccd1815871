#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

// A focusable view of one equation, drawn by the equation renderer from LaTeX or MathML:
// zoomed, in display or inline style, centred. Its caption is the name screen readers give
// it. It only shows; what the equation means is for its owner.
class TMathControl : public QWidget
{
    Q_OBJECT

public:
    explicit TMathControl(QWidget *parent = nullptr);

    // Shows the equation; an empty text shows nothing.
    void ShowLatex(const QString &latex);
    void ShowMathML(const QString &mathml);
    // Whether the equation shown could be drawn (true while nothing is shown).
    bool Drawn() const { return fDrawn; }

    const QString &Caption() const { return fCaption; }
    void SetCaption(const QString &caption);
    qreal Zoom() const { return fZoom; }
    void SetZoom(qreal zoom); // kept between MinZoom and MaxZoom
    static constexpr qreal MinZoom = 0.25;
    static constexpr qreal MaxZoom = 8.0;
    bool Display() const { return fDisplay; }
    void SetDisplay(bool display);
    // The colour of what the equation does not colour itself.
    void SetTextColor(const QColor &color);
    // The size of the equation's text at zoom 1, in points.
    void SetPointSize(qreal points);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString fSource;
    bool fMathML = false;
    bool fDrawn = true;
    QString fCaption;
    qreal fZoom = 1.0;
    bool fDisplay = true;
    QColor fTextColor = Qt::black;
    qreal fPointSize = 14;
};
