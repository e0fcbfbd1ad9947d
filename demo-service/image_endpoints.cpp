/*
 * Serves PNG pictures under the images prefix. A path that the fixtures list as a picture is drawn
 * from its first path segment and its fixture title, and any other path gets a 404 HTML reply.
 */
#include "demo-service/endpoints.h"
#include "demo-service/service_state.h"

namespace demo {

namespace {

constexpr auto kImages = "/images/";

// Pictures that the fixture data names, drawn on first request.
Reply picture(ServiceState& state, const Request& request) {
    const QString path = QLatin1String(kImages) + request.pathTail;
    if (!state.fixtures.hasPicture(path)) {
        return htmlReply(QStringLiteral("no such picture"), 404);
    }
    Reply reply;
    reply.contentType = "image/png";
    // The first segment of the tail picks what state.pictures.png draws; for a tail "a/b.png" that
    // is "a".
    reply.body = state.pictures.png(request.pathTail.section(QLatin1Char('/'), 0, 0),
                                    state.fixtures.pictureTitle(path));
    return reply;
}

} // namespace

void addImageEndpoints(Router& router, ServiceState& state) {
    router.getPrefix(QLatin1String(kImages), withState(state, picture));
}

} // namespace demo
