/*
 * Gives the notifications empty default bodies, so a receiver overrides only what it needs.
 */
#include "Module/Print/Client/IMaterialiseObserver.h"

IMaterialiseObserver::~IMaterialiseObserver() = default;

void IMaterialiseObserver::OnModelUploaded(bool ok)
{
    Q_UNUSED(ok);
}

void IMaterialiseObserver::OnReserved1() {}

void IMaterialiseObserver::OnReserved2() {}
