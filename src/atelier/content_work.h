#pragma once

#include "background_work.h"
#include "frame_request.h"
#include "handout.h"

#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quarnel::atelier {

// Whether the content of these frames is quick to work out, well within a 60 Hz frame on a
// classroom's machine: a physical line costs microseconds a bit (noise the most), a line as
// sent a fraction of one.
bool quickContent(const frame::FrameRequest& request, std::size_t frames);

// The frames' content of the window's state, worked out where it never holds the window: in its
// own turn when it is quick (the usual lesson), beside it otherwise (a long noisy line). The
// newest ask wins.
class ContentWork : public QObject {
    Q_OBJECT
public:
    explicit ContentWork(QObject* parent = nullptr);

    using Ready = std::function<void(std::shared_ptr<const document::HandoutContent>)>;
    // `ready` gets the content, at once or later; never the content of an ask since dropped.
    void ask(const frame::FrameRequest& request, const std::string& text,
             std::vector<std::uint16_t> values, Ready ready);
    void cancel() { work_.cancel(); }
    bool working() const { return work_.running(); }
    BackgroundWork& work() { return work_; }

private:
    BackgroundWork work_;
};

} // namespace quarnel::atelier
