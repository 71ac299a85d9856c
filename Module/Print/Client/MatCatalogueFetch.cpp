/*
 * Fills the material catalogue on first use, with std::call_once choosing the caller that does the
 * fetch.
 */
#include "Module/Print/Client/MatCatalogueFetch.h"

#include "Module/Print/Records/MatJson.h"
#include "Module/Print/Records/MatMaterialCatalogue.h"
#include "Module/Print/Requests/MatNetworkRequest.h"

#include <mutex>

bool EnsureMaterialCatalogue()
{
    static std::once_flag fetched;
    bool failed = false;
    std::call_once(fetched, [&failed] {
        MatMaterialCatalogue& catalogue = MatMaterialCatalogue::Instance();
        const QByteArray body = MatNetworkRequest::Instance().LoadMaterials();
        if (body.isEmpty()) {
            MatDiagnostic("Could not read materials");
            failed = true;
            // A plain return completes the flag; only an exception would let a later call run this
            // again.
            return;
        }
        catalogue.FromReply(body);
    });
    return !failed;
}
