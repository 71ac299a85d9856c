/*
 * Turns cached model records into an XML document and back, checking on the way in that each
 * belongs to the given user. Only owner, id and preview make the round trip, so other fields of a
 * record return as defaults.
 */
#include "Module/Cloud/Common/ModelCache/ModelsFile.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace modelsfile {

bool BelongsTo(const QString& owner, const UserInfo& user)
{
    return owner == user.id || owner == user.alias || owner == user.username;
}

ReadResult Read(QIODevice& device, const UserInfo& user, std::vector<SharedCloudModelData>& models)
{
    // Records gather here first, so a foreign owner found halfway leaves the caller's list as it
    // was.
    std::vector<SharedCloudModelData> read;
    QXmlStreamReader reader(&device);
    while (!reader.atEnd()) {
        // On malformed XML readNext gives an invalid token, which is skipped here, and atEnd then
        // ends the loop.
        if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != QLatin1String("Model"))
            continue;
        const QXmlStreamAttributes attributes = reader.attributes();
        const QString owner = attributes.value(QLatin1String("Owner")).toString();
        if (!BelongsTo(owner, user))
            return ReadResult::ForeignOwner;
        read.push_back(std::make_shared<CloudModelData>(attributes.value(QLatin1String("Id")).toString(),
                                                        attributes.value(QLatin1String("Preview")).toString(),
                                                        owner));
    }
    // Reached after an error too: with two good records before the damage, both are added and the
    // result is Broken.
    models.insert(models.end(), read.begin(), read.end());
    return reader.hasError() ? ReadResult::Broken : ReadResult::Complete;
}

QByteArray Write(const std::vector<SharedCloudModelData>& models)
{
    QByteArray document;
    QXmlStreamWriter writer(&document);
    writer.setAutoFormatting(true);
    writer.writeStartDocument(QStringLiteral("1.0"));
    writer.writeStartElement(QStringLiteral("Models"));
    for (const SharedCloudModelData& model : models) {
        if (!model)
            continue;
        // The attributes written next attach to this element, so they must follow it directly.
        writer.writeEmptyElement(QStringLiteral("Model"));
        writer.writeAttribute(QStringLiteral("Owner"), model->Owner);
        writer.writeAttribute(QStringLiteral("Id"), model->Id);
        writer.writeAttribute(QStringLiteral("Preview"), model->Preview);
    }
    // Also closes the open Models element.
    writer.writeEndDocument();
    return document;
}

} // namespace modelsfile
