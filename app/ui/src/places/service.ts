// Every marketplace call of the service, through the one request function; in the browser
// preview the sample provider answers instead. Ids in paths are URI-component encoded and query
// strings carry only the filters that are set.
import { apiRequest, preview as packPreview, queryString, withSampleFallback } from '../lib';
import {
  createMarketPreview,
  type CommunityFilters,
  type ListingFilters,
  type MarketPreview,
  type NewPost,
  type PostFilters,
} from './preview';
import * as v from 'valibot';
import {
  COMMUNITY,
  INQUIRY,
  LISTING,
  WANTED_POST,
  type Community,
  type Inquiry,
  type Listing,
  type WantedPost,
} from './records';

const page = v.nullable(v.number());
const LISTING_PAGE = v.object({ listings: v.array(LISTING), next_page: page });
const MY_LISTINGS = v.object({ listings: v.array(LISTING) });
const COMMUNITIES = v.object({ agrihoods: v.array(COMMUNITY) });
const POST_PAGE = v.object({ posts: v.array(WANTED_POST), next_page: page });
const MY_POSTS = v.object({ posts: v.array(WANTED_POST) });
const INQUIRIES = v.object({ received: v.array(INQUIRY), sent: v.array(INQUIRY) });

export type { CommunityFilters, ListingFilters, NewPost, PostFilters };
export { queryString };

const id = (value: string) => encodeURIComponent(value);

let samples: MarketPreview | null = null;

/** The page's preview provider, made on first use. */
function sample(): MarketPreview {
  samples ??= createMarketPreview({ load: (name) => packPreview.load(name) });
  return samples;
}

export type ReportSubject = 'listings' | 'wanted' | 'inquiries';

export function getListings(
  filters: ListingFilters,
): Promise<{ listings: Listing[]; next_page: number | null }> {
  return withSampleFallback(
    () => apiRequest('GET', '/listings' + queryString(filters), undefined, LISTING_PAGE),
    () => sample().getListings(filters),
  );
}

export function getListing(listingId: string): Promise<Listing> {
  return withSampleFallback(
    () => apiRequest('GET', '/listings/' + id(listingId), undefined, LISTING),
    () => sample().getListing(listingId),
  );
}

export function createListing(form: FormData): Promise<void> {
  return withSampleFallback(
    async () => {
      await apiRequest('POST', '/listings', form);
    },
    async () => {
      await sample().createListing(form);
    },
  );
}

export function myListings(): Promise<{ listings: Listing[] }> {
  return withSampleFallback(
    () => apiRequest('GET', '/listings/mine', undefined, MY_LISTINGS),
    () => sample().myListings(),
  );
}

export function setListingStatus(
  listingId: string,
  status: 'sold' | 'rented' | 'active',
): Promise<Listing> {
  return withSampleFallback(
    () => apiRequest('PATCH', '/listings/' + id(listingId), { status }, LISTING),
    () => sample().setListingStatus(),
  );
}

export function deleteListing(listingId: string): Promise<void> {
  return withSampleFallback(
    async () => {
      await apiRequest('DELETE', '/listings/' + id(listingId));
    },
    () => sample().deleteListing(),
  );
}

export function inquireListing(listingId: string, note: string): Promise<void> {
  return withSampleFallback(
    async () => {
      await apiRequest('POST', '/listings/' + id(listingId) + '/inquire', { note });
    },
    () => sample().inquireListing(listingId, note),
  );
}

export function getCommunities(
  filters: CommunityFilters = {},
): Promise<{ agrihoods: Community[] }> {
  return withSampleFallback(
    () => apiRequest('GET', '/agrihoods' + queryString(filters), undefined, COMMUNITIES),
    () => sample().getCommunities(filters),
  );
}

export function getPosts(
  filters: PostFilters,
): Promise<{ posts: WantedPost[]; next_page: number | null }> {
  return withSampleFallback(
    () => apiRequest('GET', '/wanted' + queryString(filters), undefined, POST_PAGE),
    () => sample().getPosts(filters),
  );
}

export function getPost(postId: string): Promise<WantedPost> {
  return withSampleFallback(
    () => apiRequest('GET', '/wanted/' + id(postId), undefined, WANTED_POST),
    () => sample().getPost(postId),
  );
}

export function createPost(post: NewPost): Promise<void> {
  return withSampleFallback(
    async () => {
      await apiRequest('POST', '/wanted', post);
    },
    async () => {
      await sample().createPost(post);
    },
  );
}

export function closePost(postId: string): Promise<WantedPost> {
  return withSampleFallback(
    () => apiRequest('PATCH', '/wanted/' + id(postId), { status: 'closed' }, WANTED_POST),
    () => sample().closePost(postId),
  );
}

export function myPosts(): Promise<{ posts: WantedPost[] }> {
  return withSampleFallback(
    () => apiRequest('GET', '/wanted/mine', undefined, MY_POSTS),
    () => sample().myPosts(),
  );
}

export function inquirePost(postId: string, note: string): Promise<void> {
  return withSampleFallback(
    async () => {
      await apiRequest('POST', '/wanted/' + id(postId) + '/inquire', { note });
    },
    () => sample().inquirePost(postId, note),
  );
}

export function getInquiries(): Promise<{ received: Inquiry[]; sent: Inquiry[] }> {
  return withSampleFallback(
    () => apiRequest('GET', '/inquiries', undefined, INQUIRIES),
    () => sample().getInquiries(),
  );
}

export function acceptInquiry(inquiryId: string, reply: string): Promise<Inquiry> {
  return withSampleFallback(
    () =>
      apiRequest(
        'POST',
        '/inquiries/' + id(inquiryId) + '/accept',
        { reply: reply.trim() },
        INQUIRY,
      ),
    () => sample().acceptInquiry(),
  );
}

export function declineInquiry(inquiryId: string): Promise<Inquiry> {
  return withSampleFallback(
    () => apiRequest('POST', '/inquiries/' + id(inquiryId) + '/decline', undefined, INQUIRY),
    () => sample().declineInquiry(),
  );
}

export function report(
  subject: ReportSubject,
  subjectId: string,
  reason: string,
  details: string,
): Promise<void> {
  return withSampleFallback(
    async () => {
      await apiRequest('POST', `/${subject}/${id(subjectId)}/report`, {
        reason,
        details: details.trim(),
      });
    },
    () => sample().report(),
  );
}
