// Sign-in and the account: the calls, the dialog, the avatar and the account page.
import './account.css';
export * from './account';
export * from './avatar';
export * from './avatars';
export * from './dialog';
export * from './page';
export * from './types';
