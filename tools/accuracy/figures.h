#pragma once

#include "study.h"

#include <QImage>

// The study's figures.
namespace accuracy {

QImage edgeFigure(const Results& results);
QImage edgeSetupFigure(const Results& results);
QImage aberrationFigure(const Results& results);
QImage defectFigure(const Results& results);
QImage estimateAgainstTruthFigure(const Results& results);
// One traced Ronchigram of each family with its readings drawn over it.
QImage examplesFigure();

// The cases the example pictures show.
EdgeCase exampleEdge();
AberrationCase exampleAberration();
DefectCase exampleDefect();

} // namespace accuracy
