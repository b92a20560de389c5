// "Your listings and notes": the notes received and sent, your listings and your posts.
import { el, offlineState, offlineText, timeAgo, toast } from '../lib';
import { cleanTitle, priceText } from './helpers';
import { marketTabs, paragraphText, reportButton, routeLink, statusChip } from './parts';
import { NOTE_MAX } from './preview';
import type { Inquiry, Listing, WantedPost } from './records';
import * as api from './service';
import { refill, errorMessage, postFacts, pageHead, signInButton } from './market-parts';

function subjectHref(n: Inquiry): string {
  return n.subject_kind === 'wanted'
    ? '/listings/wanted/' + encodeURIComponent(n.subject_id)
    : '/listings/' + encodeURIComponent(n.subject_id);
}

function section(title: string, count: number, body: Node[], empty: Node): HTMLElement {
  return el(
    'section',
    { class: 'mk-section' },
    el('h2', null, title, count ? el('span', { class: 'tab-count' }, String(count)) : null),
    body.length ? body : empty,
  );
}

function receivedRow(n: Inquiry): HTMLElement {
  const row = el('article', { class: 'mk-inq panel', dataset: { id: n.id } });
  const draw = (x: Inquiry) => {
    const reply = el('textarea', {
      class: 'mk-textarea',
      rows: 2,
      maxlength: NOTE_MAX,
      placeholder: 'Optional reply, e.g. "Happy to show you around on a Saturday."',
      'aria-label': 'Reply',
    });
    const accept = el('button', { type: 'button', class: 'btn btn-primary btn-sm' }, 'Accept');
    const decline = el('button', { type: 'button', class: 'btn btn-sm' }, 'Decline');
    const answer = (run: () => Promise<Inquiry>, ok?: string) => {
      accept.disabled = decline.disabled = true;
      run()
        .then((updated) => {
          draw({ ...x, ...updated });
          if (ok) toast(ok, 'ok');
        })
        .catch((e: unknown) => {
          toast(errorMessage(e), 'error');
          accept.disabled = decline.disabled = false;
        });
    };
    accept.addEventListener('click', () =>
      answer(() => api.acceptInquiry(x.id, reply.value), 'Accepted.'),
    );
    decline.addEventListener('click', () => answer(() => api.declineInquiry(x.id)));
    refill(
      row,
      inquiryHead([el('strong', null, x.member?.name || 'A member')], x),
      paragraphText(x.note, 'mk-text mk-inq-note'),
      x.reply ? el('p', { class: 'mk-reply' }, 'You: ' + x.reply) : null,
      x.status === 'pending'
        ? el(
            'div',
            { class: 'mk-inq-answer' },
            reply,
            el(
              'div',
              { class: 'mk-actions' },
              accept,
              decline,
              reportButton('inquiries', x.id, 'Report and decline', () =>
                draw({ ...x, status: 'declined' }),
              ),
            ),
          )
        : null,
      x.status === 'accepted'
        ? el('p', { class: 'mk-fine muted' }, 'Accepted. Carry on in your Tarnwick messages.')
        : null,
    );
  };
  draw(n);
  return row;
}

/** An inquiry row's head: who wrote about which post, then the inquiry's status and age. */
function inquiryHead(who: (Node | string)[], x: Inquiry): HTMLElement {
  return el(
    'header',
    { class: 'mk-inq-head' },
    el('span', null, ...who, ' about ', routeLink(subjectHref(x), x.subject_title)),
    el(
      'span',
      { class: 'mk-inq-meta' },
      statusChip(x.status),
      el('span', { class: 'muted' }, timeAgo(x.created_at)),
    ),
  );
}

function sentRow(n: Inquiry): HTMLElement {
  return el(
    'article',
    { class: 'mk-inq panel' },
    inquiryHead(['To ', el('strong', null, n.member?.name || 'a member')], n),
    paragraphText(n.note, 'mk-text mk-inq-note'),
    n.reply ? el('blockquote', { class: 'mk-reply' }, n.reply) : null,
  );
}

function notesCount(n: number): string {
  return n === 1 ? '1 note' : `${n} notes`;
}

function myListingRow(l: Listing, onDelete: (row: HTMLElement) => void): HTMLElement {
  const row = el('article', { class: 'mk-mine-row panel', dataset: { id: l.id } });
  const draw = (x: Listing) => {
    const status = x.status || 'active';
    const act = (label: string, next: 'sold' | 'rented' | 'active') =>
      el(
        'button',
        {
          type: 'button',
          class: 'btn btn-sm',
          onclick: (e: Event) => {
            (e.currentTarget as HTMLButtonElement).disabled = true;
            api
              .setListingStatus(x.id, next)
              .then((updated) => draw({ ...x, ...updated }))
              .catch((err: unknown) => {
                toast(errorMessage(err), 'error');
                draw(x);
              });
          },
        },
        label,
      );
    const remove = el('button', { type: 'button', class: 'btn btn-sm btn-ghost' }, 'Delete');
    remove.addEventListener('click', () => {
      if (!window.confirm('Delete this listing? Notes about it are deleted too.')) return;
      remove.disabled = true;
      api
        .deleteListing(x.id)
        .then(() => {
          onDelete(row);
          toast('Deleted.', 'ok');
        })
        .catch((err: unknown) => {
          toast(errorMessage(err), 'error');
          remove.disabled = false;
        });
    });
    refill(
      row,
      el(
        'header',
        { class: 'mk-inq-head' },
        routeLink('/listings/' + encodeURIComponent(x.id), cleanTitle(x.title), 'mk-row-title'),
        status === 'pending' ? statusChip('pending', true) : statusChip(status),
      ),
      el(
        'p',
        { class: 'muted' },
        [priceText(x), x.place, notesCount(x.inquiry_count ?? 0)].filter(Boolean).join(' · '),
      ),
      el(
        'div',
        { class: 'mk-actions' },
        status === 'active'
          ? act(
              x.offer === 'rent' ? 'Mark rented' : 'Mark sold',
              x.offer === 'rent' ? 'rented' : 'sold',
            )
          : null,
        status === 'sold' || status === 'rented' ? act('Relist', 'active') : null,
        remove,
      ),
    );
  };
  draw(l);
  return row;
}

function myPostRow(p: WantedPost): HTMLElement {
  const row = el('article', { class: 'mk-mine-row panel' });
  const draw = (x: WantedPost) => {
    const close = el(
      'button',
      { type: 'button', class: 'btn btn-sm' },
      'I found a place, close it',
    );
    close.addEventListener('click', () => {
      close.disabled = true;
      api
        .closePost(x.id)
        .then((updated) => {
          draw({ ...x, ...updated });
          toast('Closed. Congratulations!', 'ok');
        })
        .catch((err: unknown) => {
          toast(errorMessage(err), 'error');
          close.disabled = false;
        });
    });
    refill(
      row,
      el(
        'header',
        { class: 'mk-inq-head' },
        routeLink('/listings/wanted/' + encodeURIComponent(x.id), x.title, 'mk-row-title'),
        x.status === 'pending' ? statusChip('pending', true) : statusChip(x.status),
      ),
      el('p', { class: 'muted' }, postFacts(x) + ' · ' + notesCount(x.inquiry_count ?? 0)),
      x.status === 'active' || x.status === 'pending'
        ? el('div', { class: 'mk-actions' }, close)
        : null,
    );
  };
  draw(p);
  return row;
}

export function minePage(container: HTMLElement, alive: () => boolean): void {
  const body = el('div', { class: 'mk-mine' }, el('p', { class: 'muted' }, 'Loading…'));
  container.replaceChildren(
    el(
      'div',
      { class: 'page mk-page' },
      pageHead(
        6,
        'Places',
        'Your listings *and notes.*',
        "Notes people sent you, notes you sent, and everything you've posted. Accepting a note opens a private conversation; declining is quiet.",
      ),
      marketTabs('mine'),
      body,
    ),
  );
  Promise.all([api.getInquiries(), api.myListings(), api.myPosts()])
    .then(([notes, listings, posts]) => {
      if (!alive()) return;
      const listingRows: HTMLElement[] = [];
      const listingsEmpty = el(
        'p',
        { class: 'empty-hatch' },
        'Nothing listed. ',
        routeLink('/listings/new', 'List your property'),
      );
      const onDelete = (row: HTMLElement) => {
        row.remove();
        if (!listingSection.querySelector('.mk-mine-row')) listingSection.append(listingsEmpty);
      };
      for (const l of listings.listings) listingRows.push(myListingRow(l, onDelete));
      const listingSection = section(
        'Your listings',
        listingRows.length,
        listingRows,
        listingsEmpty,
      );
      body.replaceChildren(
        section(
          'Notes for you',
          notes.received.length,
          notes.received.map(receivedRow),
          el(
            'p',
            { class: 'empty-hatch' },
            'No notes yet. When someone asks about your listing or answers your post, it lands here.',
          ),
        ),
        section(
          'Notes you sent',
          notes.sent.length,
          notes.sent.map(sentRow),
          el('p', { class: 'empty-hatch' }, "You haven't sent any notes yet."),
        ),
        listingSection,
        section(
          'Your "looking for" posts',
          posts.posts.length,
          posts.posts.map(myPostRow),
          el(
            'p',
            { class: 'empty-hatch' },
            'No posts. ',
            routeLink('/listings/wanted/new', "Post what you're looking for"),
          ),
        ),
      );
    })
    .catch((e: unknown) => {
      if (alive())
        body.replaceChildren(
          offlineState("Couldn't load. " + offlineText(e), () => minePage(container, alive)),
        );
    });
}

export function signedInGate(message: string, reopen: () => void): HTMLElement {
  return el(
    'div',
    { class: 'page mk-page' },
    marketTabs('mine'),
    el(
      'section',
      { class: 'mk-gate panel' },
      el('h2', null, 'Sign in'),
      el('p', { class: 'muted' }, message),
      signInButton(message, reopen),
    ),
  );
}
