#pragma once

// What the order-printing screen hears from the print-order facade. It is
// called on the upload's notification thread: a receiver that must act on
// the GUI thread hands the result over there itself.

#include <QObject>

class IMaterialiseObserver : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~IMaterialiseObserver() override;

    virtual void OnModelUploaded(bool ok);
    virtual void OnReserved1();
    virtual void OnReserved2();
};
