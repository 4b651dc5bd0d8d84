/*
 * Keeps a banner's flags and leaves loading to the simulated network, which holds a pointer to the
 * view from construction until Destroy or the destructor.
 */
#include "packages/mediation/BannerView.h"

#include "packages/mediation/SimulatedNetwork.h"

namespace {
// Ids are not reused, so a load still queued for a vanished view cannot find a newer one.
uint64_t nextBannerId = 1;
}

BannerView::BannerView(BannerSize size, BannerPosition position)
    : size_(size), position_(position), id_(nextBannerId++) {
    SimulatedNetwork::AddBanner(*this);
}

BannerView::~BannerView() {
    SimulatedNetwork::ForgetBanner(*this);
}

void BannerView::Load() {
    if (destroyed_) return;
    SimulatedNetwork::LoadBanner(*this);
}

void BannerView::Hide() {
    hidden_ = true;
}

void BannerView::Destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    SimulatedNetwork::ForgetBanner(*this);
}
