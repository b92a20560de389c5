// The marketplace route: one listing, the "looking for" posts and one post, the two forms, and
// "Your listings and notes", each page in a module of its own.
import type { RouteArgs } from '../lib/view';
import { bus, currentSession, el, loadingIndicator, navigate, onSession } from '../lib';
import { backLink, decodedSegment } from './parts';
import * as api from './service';
import { membersGate, failure } from './market-parts';
import { listingPage } from './listing-page';
import { postsPage, postPage } from './post-pages';
import { newListingForm } from './listing-form';
import { newPostForm } from './post-form';
import { minePage, signedInGate } from './mine-page';
import '../views/views.css';
import './places.css';

export function Listings(container: HTMLElement, route: RouteArgs): () => void {
  let on = true;
  const alive = () => on;
  const [first, second] = route.params.map(decodedSegment);
  const signedIn = currentSession() !== null;
  const load = <T>(
    fetch: () => Promise<T>,
    page: (value: T) => HTMLElement,
    failed: (e: unknown, retry: () => void) => HTMLElement,
  ) => {
    const run = () => {
      container.replaceChildren(el('div', { class: 'page mk-page' }, loadingIndicator()));
      fetch()
        .then((value) => {
          if (on) container.replaceChildren(page(value));
        })
        .catch((e: unknown) => {
          if (on) container.replaceChildren(failed(e, run));
        });
    };
    run();
  };
  // A gate re-opens the route once the member signs in, through its own button or the top bar's.
  let reopened = false;
  const reopen = () => {
    if (reopened || !on) return;
    reopened = true;
    bus.emit('route:refresh');
  };
  let offSession = () => undefined as void;
  const gate = (page: HTMLElement) => {
    container.replaceChildren(page);
    offSession = onSession((s) => {
      if (s) reopen();
    });
  };
  if (first === 'new') container.replaceChildren(newListingForm());
  else if (first === 'mine') {
    if (signedIn) minePage(container, alive);
    else gate(signedInGate('Sign in to see your listings and notes.', reopen));
  } else if (first === 'wanted') {
    if (second === 'new') {
      if (signedIn) container.replaceChildren(newPostForm());
      else gate(membersGate("Sign in to post what you're looking for.", reopen));
    } else if (!signedIn) gate(membersGate('Sign in to read "looking for" posts.', reopen));
    else if (second)
      load(
        () => api.getPost(second),
        postPage,
        (e, retry) =>
          failure('Post not found', e, backLink('/listings/wanted', 'Looking for'), retry),
      );
    else postsPage(container, alive);
  } else if (first) {
    load(
      () => api.getListing(first),
      listingPage,
      (e, retry) =>
        failure('Listing not found', e, backLink('/places/homes', 'Homes and land'), retry),
    );
  } else navigate('/places');
  return () => {
    on = false;
    offSession();
  };
}
