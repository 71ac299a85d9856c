#pragma once

#include <QtAlgorithms>
#include <QtGlobal>
#include <QVector>
#include <QVector3D>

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

// The point orders the measurements sort by.
inline bool ByX(const QVector3D& a, const QVector3D& b) { return a.x() < b.x(); }
inline bool ByY(const QVector3D& a, const QVector3D& b) { return a.y() < b.y(); }
inline bool ByZ(const QVector3D& a, const QVector3D& b) { return a.z() < b.z(); }
inline bool ByZDescending(const QVector3D& a, const QVector3D& b) { return a.z() > b.z(); }

} // namespace vmeasure
