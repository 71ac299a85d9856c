/*
 * Fills a record's id, owner and preview; the other fields keep their defaults.
 */
#include "Module/Cloud/Common/ModelCache/CloudModelData.h"

CloudModelData::CloudModelData(const QString& id, const QString& preview, const QString& owner)
    : Id(id), Owner(owner), Preview(preview)
{
}
