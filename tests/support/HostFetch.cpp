/*
 * Turns the URL string into a URI, the URI into a channel and opens the channel, all through the
 * host's own I/O service. Only the success of each step is checked; the answer stream is released
 * unread.
 */
#include "tests/support/HostFetch.h"

#include <gtest/gtest.h>

#include "platform/ComPtr.h"
#include "platform/Services.h"
#include "platform/nsIChannel.h"
#include "platform/nsIIOService.h"
#include "platform/nsIInputStream.h"
#include "platform/nsIURI.h"
#include "platform/nsStringAPI.h"

void FetchThroughHost(const std::string& aUrl) {
  ComPtr<nsIIOService> io;
  ASSERT_EQ(NS_OK, GetServiceByContractID("@mozilla.org/network/io-service;1", io));
  ComPtr<nsIURI> uri;
  ASSERT_EQ(NS_OK, io->NewURI(nsCStringContainer(aUrl), nullptr, nullptr, uri.Receive()));
  ComPtr<nsIChannel> channel;
  ASSERT_EQ(NS_OK, io->NewChannelFromURI(uri.Get(), channel.Receive()));
  ComPtr<nsIInputStream> answer;
  ASSERT_EQ(NS_OK, channel->Open(answer.Receive())) << aUrl;
}
