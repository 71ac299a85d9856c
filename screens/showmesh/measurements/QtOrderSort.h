#pragma once

#include <QtAlgorithms>
#include <QtGlobal>
#include <QVector>

// The measurements sort with Qt's unstable quicksort on purpose: which of two
// points with an equal key comes first decides which one a walk or a
// landmark search picks, and stored measurements of earlier versions were
// made with that order. std::sort leaves ties elsewhere.
namespace vmeasure {

template <typename T, typename LessThan>
inline void QtOrderSort(QVector<T>& values, LessThan lessThan)
{
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    qSort(values.begin(), values.end(), lessThan);
    QT_WARNING_POP
}

} // namespace vmeasure
