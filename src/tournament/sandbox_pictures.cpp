/*
 * Requests are answered inside fetch_picture or, in Hold mode, queue oldest first until answer
 * names their id. Queued callbacks run after their entries have left the queue, since a callback
 * may call back into this object.
 */
#include "tournament/sandbox_pictures.h"

#include <utility>

namespace zel {

void SandboxPictures::fetch_picture(const std::string& facebook_id, Done done) {
    if (mode != Mode::Hold) {
        done(mode == Mode::Succeed ? std::optional<SpriteRef>(picture_of(facebook_id)) : std::nullopt);
        return;
    }
    waiting_.push_back({facebook_id, std::move(done)});
    if (waiting_.size() > kMaxWaiting) {
        // The 65th request pushes out the first, which still gets its one answer.
        Waiting oldest = std::move(waiting_.front());
        waiting_.pop_front();
        oldest.done(std::nullopt);
    }
}

std::size_t SandboxPictures::answer(const std::string& facebook_id, bool ok) {
    // Taken out first: an answer may ask for another picture.
    std::vector<Done> due;
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        if (it->id == facebook_id) {
            due.push_back(std::move(it->done));
            it = waiting_.erase(it);
        } else {
            ++it;
        }
    }
    for (Done& done : due) done(ok ? std::optional<SpriteRef>(picture_of(facebook_id)) : std::nullopt);
    return due.size();
}

std::vector<std::string> SandboxPictures::waiting() const {
    std::vector<std::string> ids;
    for (const Waiting& w : waiting_) ids.push_back(w.id);
    return ids;
}

SpriteRef SandboxPictures::picture_of(const std::string& facebook_id) {
    unsigned sum = 0;
    // The unsigned sum may wrap without harm, and equal ids get equal portraits: "12" gives 49 *
    // 31 + 50 = 1569, remainder 0, so photo_a.
    for (char c : facebook_id) sum = sum * 31 + static_cast<unsigned char>(c);
    static constexpr const char* kPortraits[3] = {"photo_a", "photo_b", "photo_c"};
    return {"torneo", kPortraits[sum % 3]};
}

}  // namespace zel
