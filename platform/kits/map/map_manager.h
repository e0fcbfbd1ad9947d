#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

namespace kits {

// Told by the map manager how its start went: 0 is fine, anything else an error number.
class MapGeneralDelegate {
public:
    virtual ~MapGeneralDelegate() = default;
    virtual void onGetNetworkState(int state) { Q_UNUSED(state) }
    virtual void onGetPermissionState(int state) { Q_UNUSED(state) }
};

// The map kit's manager, started once with the access key.
class MapManager : public QObject {
    Q_OBJECT
public:
    static constexpr int kStateOk = 0;
    static constexpr int kNetworkStateUnreachable = 2;
    static constexpr int kPermissionStateNoKey = 101;

    // False without a key. The delegate hears the network and permission states on the main
    // thread afterwards; it must outlive the manager or be the app's delegate.
    bool startGeneralDelegate(const QString& key, MapGeneralDelegate* delegate);
};

// Class-level calls on the kit's map views when the app leaves and re-enters the foreground.
class MapViews {
public:
    static void willBackGround();
    static void didForeGround();
};

} // namespace kits
